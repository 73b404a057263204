// The PADS ASCII parser: a board or schematic read, its components and attributes walked.
#include "common/errors.h"
#include "fuzz_support.h"
#include "hosts/pads/document.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = tw::fuzz::inputFile(data, size, ".asc");
    try {
        const auto doc = tw::pads::Document::open(path);
        for (std::size_t i = 0; i < doc->componentCount(); ++i) {
            const auto& c = doc->component(i);
            (void)c.attributes();
        }
        (void)doc->layers();
    } catch (const tw::Error&) {
    }
    return 0;
}
