#include "hosts/sheet/xlsx.h"

#include "common/errors.h"
#include "hosts/sheet/workbook.h"

namespace tw::sheet {

std::unique_ptr<Workbook> openXlsx(const std::filesystem::path& path) {
    throw Error(path.string() + ": opening workbooks is not built yet");
}

} // namespace tw::sheet
