#pragma once

#include "store/event_record.h"

#include <QByteArray>

#include <concepts>
#include <ranges>
#include <stdexcept>
#include <vector>

// The XML export of the event table, UTF-8:
//
//   <EventTable version="1">
//     <Fields>
//       <Field name="ID" type="autoinc"/>
//       <Field name="Title" type="string" size="1024"/>
//       ... the nineteen fields in their order ...
//     </Fields>
//     <Events>
//       <Event ID="1" Title="..." Category="5" ... OriginalTime="23:59:00"/>
//     </Events>
//   </EventTable>
//
// Every event carries every field as an attribute: integers in decimal,
// booleans "true" or "false", dates "yyyy-MM-dd", times "HH:mm:ss", texts as
// they are (line breaks written as character references).

// A document that is not an event table, or is damaged, or holds a value its
// field cannot take; the text says where.
class EventXmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
QByteArray writeEventXml(const std::vector<const EventRecord*>& records);
}

// The export document of records, any range of EventRecord. Throws
// EventXmlError when a text holds a character that XML cannot carry (a
// control character other than tab, CR and LF).
template <std::ranges::input_range Records>
requires std::same_as<std::ranges::range_value_t<Records>, EventRecord>
    QByteArray writeEventXml(const Records& records) {
    std::vector<const EventRecord*> pointers;
    for (const EventRecord& record : records)
        pointers.push_back(&record);
    return detail::writeEventXml(pointers);
}

// Reads a whole export document and checks all of it: the root element, the
// nineteen field definitions in order, every event's every value for its type
// and range, IDs unique. Throws EventXmlError.
std::vector<EventRecord> readEventXml(const QByteArray& document);
