/*
 * Turns the argument list into a CommandLine, or into an error text for the user, in a single
 * pass. An argument that starts with "--" is split at its first "=". Options that take a value
 * read it from the inline part or from the next argument, while flags refuse an inline value.
 * After the pass, the headless commands are counted and more than one is refused. The other
 * functions give the usage text and the version strings.
 */
#include "app/command_line.h"

namespace {

// A result with no options, carrying the given error.
CommandLineResult failure(const QString& error) {
    return {std::nullopt, error};
}

} // namespace

CommandLineResult parseCommandLine(const QStringList& arguments) {
    CommandLine options;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        QString name = arguments[index];
        std::optional<QString> inlineValue;
        if (name.startsWith(QLatin1StringView("--"))) {
            // Only "--" arguments are split. For example, "--data-dir=/tmp" gives the name
            // "--data-dir" and the inline value "/tmp", while "--data-dir=" gives an empty inline
            // value.
            if (const qsizetype equals = name.indexOf(u'='); equals > 0) {
                inlineValue = name.mid(equals + 1);
                name = name.left(equals);
            }
        }
        // The value of an option that takes one: inline or the next argument.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue->isEmpty() ? std::nullopt : inlineValue;
            if (index + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++index];
        };
        // A flag given with a value, such as "--trace=1", fails this test, falls through every
        // branch and is reported as an unknown argument.
        const auto flagOnly = [&] { return !inlineValue.has_value(); };

        // When a value option is repeated, each later value overwrites the earlier one. For
        // example, "--export a --export b" keeps "b".
        if (name == QLatin1StringView("--data-dir") || name == QLatin1StringView("--export") ||
            name == QLatin1StringView("--import") || name == QLatin1StringView("--export-ics") ||
            name == QLatin1StringView("--import-ics") ||
            name == QLatin1StringView("--check-language")) {
            const std::optional<QString> value = takeValue();
            if (!value)
                return failure(QStringLiteral("%1 needs a value").arg(name));
            if (name == QLatin1StringView("--data-dir"))
                options.dataDir = *value;
            else if (name == QLatin1StringView("--export"))
                options.exportFile = *value;
            else if (name == QLatin1StringView("--export-ics"))
                options.exportIcsFile = *value;
            else if (name == QLatin1StringView("--import-ics"))
                options.importIcsFile = *value;
            else if (name == QLatin1StringView("--check-language"))
                options.checkLanguageFile = *value;
            else
                options.importFile = *value;
        } else if (name == QLatin1StringView("--trace") && flagOnly()) {
            options.trace = true;
        } else if (name == QLatin1StringView("--list") && flagOnly()) {
            options.list = true;
        } else if (name == QLatin1StringView("--sync") && flagOnly()) {
            options.sync = true;
        } else if (name == QLatin1StringView("--version") && flagOnly()) {
            options.version = true;
        } else if ((name == QLatin1StringView("--help") || name == QLatin1StringView("-h")) &&
                   flagOnly()) {
            options.help = true;
        } else {
            // The error quotes the argument exactly as given, including any "=value" part.
            return failure(QStringLiteral("unknown argument: %1").arg(arguments[index]));
        }
    }
    // Each command counts once however often it is given. --data-dir, --trace, --check-language,
    // --version and --help are not counted, so this check lets them combine with anything. For
    // example, "--list --sync" counts 2 and is refused, while "--list --version" counts 1.
    const int headlessCommands = int(options.list) + int(!options.exportFile.isEmpty()) +
                                 int(!options.importFile.isEmpty()) +
                                 int(!options.exportIcsFile.isEmpty()) +
                                 int(!options.importIcsFile.isEmpty()) + int(options.sync);
    if (headlessCommands > 1)
        return failure(QStringLiteral("--list, --export, --import, --export-ics, --import-ics and "
                                      "--sync exclude each other"));
    // On success the error is empty.
    return {options, {}};
}

QString usageText(const QString& programName) {
    // Every %1 in the text becomes programName.
    return QStringLiteral(
               "Usage: %1 [--data-dir DIR] [--trace]\n"
               "       %1 [--data-dir DIR] --list | --export FILE | --import FILE\n"
               "       %1 [--data-dir DIR] --export-ics FILE | --import-ics FILE | --sync\n"
               "       %1 --check-language FILE\n"
               "       %1 --version | --help\n"
               "\n"
               "  --data-dir DIR  keep the settings and the event database in DIR\n"
               "  --trace         print every call into the movie player and every\n"
               "                  command from it on standard error\n"
               "  --list          print the events in date order and exit\n"
               "  --export FILE   write the events to the XML file FILE and exit\n"
               "  --import FILE   replace the events with those of the XML file FILE and exit\n"
               "  --export-ics FILE\n"
               "                  write the events to the iCalendar file FILE and exit\n"
               "  --import-ics FILE\n"
               "                  add the events of the iCalendar file FILE, report how many\n"
               "                  were added, changed, taken as one-off events and refused,\n"
               "                  and exit\n"
               "  --sync          sync the events both ways with the calendar collection on\n"
               "                  the CalDAV server set in the options, and exit; the password\n"
               "                  is taken from the environment variable\n"
               "                  VOMBREL_CALDAV_PASSWORD, else from the desktop's secret\n"
               "                  store, else asked on the terminal\n"
               "  --check-language FILE\n"
               "                  list the sections and keys the language file FILE\n"
               "                  lacks and those the program does not know, and exit\n"
               "  --version       print the version and exit\n"
               "  --help          print this text and exit\n")
        .arg(programName);
}

QString programVersion() {
    // QStringLiteral accepts only a string literal, so VOMBREL_VERSION has to expand to one.
    return QStringLiteral(VOMBREL_VERSION);
}

QString versionText() {
    return QStringLiteral("Vombrel e-Tirnel ") + programVersion();
}
