#pragma once

#include "store/event_record.h"

#include <memory>
#include <stdexcept>

// An expression that does not parse, or that compares a field with a value
// of the wrong kind.
class FilterSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A filter expression of the event table, parsed once into a syntax tree and
// then tested against records.
//
//   expression  := term { "or" term }
//   term        := factor { "and" factor }
//   factor      := "not" factor | "(" expression ")" | comparison
//   comparison  := operand ( "=" | "<>" | "<" | ">" | "<=" | ">=" ) operand
//   operand     := "[" field name "]" | field name | 'text' | number
//
// One operand of a comparison is a field, the other a value. Keywords and
// field names are matched without regard to case; a quote inside a text is
// written twice. Text comparisons ignore letter case. Dates and times are
// written in the regional short date and long time formats.
class FilterExpression {
public:
    // The empty expression, which accepts every record.
    FilterExpression();
    // Throws FilterSyntaxError. Dates and times are read in the regional
    // formats in force at this moment.
    explicit FilterExpression(const QString& text);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    bool matches(const EventRecord& record) const;
    bool isEmpty() const { return root == nullptr; }

    struct Node;

private:
    std::unique_ptr<Node> root;
};
