// The reader of a CalDAV server's multi-status answers over arbitrary bytes:
// it never fails on them, and reading the same answer twice gives the same
// resources.
#include "fuzz_input.h"

#include "caldav/dav_multistatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const std::optional<DavMultistatus> first = parseMultistatus(input);
    const std::optional<DavMultistatus> second = parseMultistatus(input);
    if (first.has_value() != second.has_value())
        std::abort();
    if (!first)
        return 0;
    if (first->syncToken != second->syncToken ||
        first->resources.size() != second->resources.size())
        std::abort();
    for (size_t index = 0; index < first->resources.size(); ++index) {
        const DavResource& resource = first->resources[index];
        if (resource.href != second->resources[index].href ||
            resource.etag != second->resources[index].etag || resource.status < 0)
            std::abort();
    }
    return 0;
}
