#pragma once

#include "engine/descriptor_tables.h"

#include <QString>

#include <optional>

// The readable source of a descriptor file, written by hand and compiled to
// the binary layout by the descriptor compiler; the dumper turns a binary
// file back into it. An INI-like text:
//
//   [header]            random interval (minutes) and probability (percent)
//   interval = 5
//   probability = 40
//
//   [timed]             one section per entry, in file order
//   month = 12          0 or left out: every month
//   day = 24            0 or left out: every day
//   start = 10:00
//   end = 18:00         left out: 24:00
//   interval = 60       minutes; left out: 0
//   probability = 100   percent; left out: 100
//   animation = 9
//   text = Boldog <B>karácsonyt</B>!
//
//   [random]            animation, text
//   [program]           program, probability, animation, text
//
// Lines starting with '#' or ';' are comments. A value is everything after
// '=', trimmed; in double quotes it keeps its blanks and understands the
// escapes backslash-n, -r, -t, -quote and -backslash.
// tools/descriptor/README.md describes the format in full.
struct DescriptorSourceResult {
    std::optional<DescriptorTables> tables;
    int errorLine = 0; // 1-based; 0 when the error concerns no single line
    QString error;
};

DescriptorSourceResult parseDescriptorSource(const QString& source);
QString formatDescriptorSource(const DescriptorTables& tables);
