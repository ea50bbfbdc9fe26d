// The XML import over an arbitrary document: whatever it accepts is exported
// and imported again, and must come back as the same events.
#include "fuzz_input.h"

#include "browse/xml_export_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<EventRecord> events;
    try {
        events = readEventXml(fuzz::bytes(data, size));
    } catch (const EventXmlError&) {
        return 0;
    }
    QByteArray exported;
    try {
        exported = writeEventXml(events);
    } catch (const EventXmlError&) {
        // Only texts with characters XML cannot carry are refused, and the
        // import never reads such a text.
        std::abort();
    }
    if (readEventXml(exported) != events)
        std::abort();
    return 0;
}
