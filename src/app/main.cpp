/*
 * Entry point that parses the command line and takes one of four paths. Usage, version and the
 * language-file check print and end without any Qt application. A headless command runs under a
 * QCoreApplication. The tray program runs under a QApplication: it holds a per-user file lock for
 * its whole run, builds the platform services and the hidden main window, wires them, and once the
 * event loop ends it shuts the core down before releasing the lock.
 */
#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/main_window.h"
#include "app/program_paths.h"
#include "app/program_wiring.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "platform/session_platform.h"
#include "platform/single_instance.h"
#include "platform/trace.h"
#include "settings/language_check.h"
#include "settings/message_box_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Skips argv[0], the program's own name, and decodes each remaining argument in the local 8-bit
// encoding.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

// Prints what the language file at path lacks and holds in vain; ends with 0
// only when it matches the program's own texts.
int runLanguageCheck(const QString& path) {
    const std::optional<QList<IniSection>> layout = readIniLayout(path);
    if (!layout) {
        QTextStream(stderr) << "cannot read the language file " << path << Qt::endl;
        return 1;
    }
    const QList<IniSection> reference = builtInLanguageLayout();
    const LanguageCheck check = checkLanguage(reference, *layout);
    QTextStream(stdout) << languageCheckReport(check, reference, path);
    return check.isComplete() ? 0 : 1;
}

int runProgram(int argc, char** argv, const CommandLine& options) {
    // One running copy per user; a second one ends silently.
    FileLockInstance instance(defaultSingleInstanceLockPath());
    if (!instance.tryAcquire())
        return 0;

    preferX11OnWayland();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vombrel-etirnel"));
    QApplication::setApplicationVersion(programVersion());
    QApplication::setWindowIcon(applicationIcon());
    // The program lives in its tray icon: closing a dialog must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    installMessagePresenter(showMessageBoxWindow);
    installLaterMessagePresenter(openMessageBoxWindow);

    SystemClock clock;
    PlatformServices services =
        makeLinuxPlatformServices(currentProgramFolder(), QApplication::applicationFilePath());
    const ProgramContext context{services, clock, options};

    TMain main(services, clock, options.dataDir);
    // gateEngineTicks installs an application-wide event filter, so it needs the QApplication made
    // above.
    main.gateEngineTicks();
    wireMainWindow(main, context);
    handleTerminationSignals(&main, [&main] { main.close(); });
    main.start();
    const int exitCode = QApplication::exec();
    // The core is torn down before the lock is released, so a second copy cannot take the lock
    // while this one is still ending.
    ShutDownCore();
    instance.release();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    const QString programName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const CommandLineResult parsed = parseCommandLine(argumentsOf(argc, argv));
    // A parse error prints the message and the usage text on standard error and ends with the exit
    // code kept for usage errors.
    if (!parsed.options) {
        QTextStream(stderr) << programName << ": " << parsed.error << "\n\n"
                            << usageText(programName);
        return usageExitCode;
    }
    const CommandLine& options = *parsed.options;
    // Tracing is set before any other path runs, so each of them can trace.
    setTraceEnabled(options.trace);
    if (options.help) {
        QTextStream(stdout) << usageText(programName);
        return 0;
    }
    if (options.version) {
        QTextStream(stdout) << versionText() << Qt::endl;
        return 0;
    }
    // Help, version, language check, headless command and the tray program are tried in that
    // order, and the first that applies ends main.
    if (!options.checkLanguageFile.isEmpty())
        return runLanguageCheck(options.checkLanguageFile);
    // A headless command gets only a QCoreApplication, so it needs no display.
    if (options.isHeadless()) {
        QCoreApplication application(argc, argv);
        SystemClock clock;
        PlatformServices services = makeLinuxPlatformServices(
            currentProgramFolder(), QCoreApplication::applicationFilePath());
        return runHeadlessCommand(ProgramContext{services, clock, options});
    }
    return runProgram(argc, argv, options);
}
