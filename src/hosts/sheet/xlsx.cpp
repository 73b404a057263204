/*
 * Both entry points for .xlsx files end in an Error that starts with the path; no workbook is
 * returned.
 */
#include "hosts/sheet/xlsx.h"

#include "common/errors.h"
#include "hosts/sheet/workbook.h"

namespace tw::sheet {

void saveXlsx(const Workbook&, const std::filesystem::path& path) {
    throw Error(path.string() + ": saving workbooks is not built yet");
}

std::unique_ptr<Workbook> openXlsx(const std::filesystem::path& path) {
    throw Error(path.string() + ": opening workbooks is not built yet");
}

} // namespace tw::sheet
