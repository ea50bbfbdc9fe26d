/*
 * Tests message text building. expandTemplate prefixes a greeting and a date header and replaces $
 * tokens, and buildGreeting queues a greeting chosen by time of day. birthdayCheck queues a wish
 * once per birthday, using a flag written through SettingsFile. MessageQueue hands messages out
 * oldest first up to a fixed capacity. FakeClock supplies the time, so each case sets the moment
 * it runs at.
 */
#include "engine/engine_state.h"
#include "engine/greetings.h"
#include "engine/message_queue.h"
#include "settings/settings_file.h"
#include "store/message_template.h"
#include "support/fake_clock.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The text expandTemplate puts first unless $NSG appears; it is built around the user name, Anna
// in every row here.
const QString greeting =
    QStringLiteral("<B>Kedves Anna!</B><BR><BR>Arra kértél, hogy szóljak Neked "
                   "egy fontos dologról:<BR><BR>");

} // namespace

class MessageTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void expand_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");

        const QDateTime nineOClock(QDate(2007, 5, 27), QTime(9, 0));
        // The header comes from the date and time arguments, 27 May 2007 at 9:05, not from now,
        // and is left out when $NSD appears.
        const QString header = QStringLiteral("<B>2007.05.27 - 9:05:00</B><BR><BR>");
        QTest::newRow("greeting, header, title")
            << "Fogorvos"
            << "Anna" << nineOClock << greeting + header + "Fogorvos";
        // Tokens are removed wherever they stand, so "$NSG$NSDFogorvos" leaves just "Fogorvos".
        QTest::newRow("both tokens suppress both") << "$NSG$NSDFogorvos"
                                                   << "Anna" << nineOClock << "Fogorvos";
        // Every $NSD is removed while the spaces around them stay, giving "Fogorvos  ".
        QTest::newRow("repeated no-date token") << "Fogorvos $NSD $NSD"
                                                << "Anna" << nineOClock << greeting + "Fogorvos  ";
        // $YEAR, $MONTH and $DAY come from now, without leading zeros: 5 June gives "6. 5".
        QTest::newRow("date tokens are the current date")
            << "$YEAR. $MONTH. $DAY"
            << "Anna" << QDateTime(QDate(2007, 6, 5), QTime(9, 0))
            << greeting + header + "2007. 6. 5";
        QTest::newRow("minute") << "$MINUTE$NSD$NSG"
                                << "Anna" << QDateTime(QDate(2007, 6, 5), QTime(14, 7)) << "7";
        QTest::newRow("hour after midnight")
            << "$HOUR$NSD$NSG"
            << "Anna" << QDateTime(QDate(2007, 6, 5), QTime(0, 30)) << "0";
        QTest::newRow("lower case is no token") << "$year$NSD$NSG"
                                                << "Anna" << nineOClock << "$year";
        // A user name that is itself "$USERNAME" is inserted once and not expanded again, so
        // expansion ends.
        QTest::newRow("a user name holding its own token ends")
            << "$USERNAME$NSD$NSG"
            << "$USERNAME" << nineOClock << "$USERNAME";
    }

    void expand() {
        QFETCH(QString, text);
        QFETCH(QString, userName);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(expandTemplate(text, QDate(2007, 5, 27), QTime(9, 5), now, userName), expected);
    }

    void greetingByPartOfDay_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("animation");

        // 22:59 and 23:00 fall on either side of the evening and night boundary; morning uses
        // animation 9 and the other parts 21.
        QTest::newRow("morning") << QTime(4, 0) << "<B>Jó reggelt Anna!</B>" << 9;
        QTest::newRow("daytime") << QTime(10, 0) << "<B>Jó napot Anna!</B>" << 21;
        QTest::newRow("evening") << QTime(22, 59) << "<B>Jó estét Anna!</B>" << 21;
        QTest::newRow("night") << QTime(23, 0) << "<B>Jó éjszakát Anna!</B>" << 21;
    }

    void greetingByPartOfDay() {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QFETCH(int, animation);
        FakeClock clock(QDateTime(QDate(2026, 12, 12), time));
        EngineState state;
        state.userName = QStringLiteral("Anna");
        MessageQueue queue;
        buildGreeting(queue, clock, state);
        QCOMPARE(queue.takeOldest(), (TFlashEvent{text, animation, -1, false}));
    }

    void birthdayWish_data() {
        QTest::addColumn<QDate>("birthday");
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<int>("wishes");

        const QDate march3(1980, 3, 3);
        // The same day twice yields one wish, because the stored flag stops the second call.
        QTest::newRow("once per birthday, also after a restart")
            << march3 << QList<QDate>{{2026, 3, 3}, {2026, 3, 3}} << 1;
        // A day that is not the birthday clears the flag, so the next year's birthday is wished
        // again.
        QTest::newRow("the flag re-arms the day after")
            << march3 << QList<QDate>{{2026, 3, 3}, {2026, 3, 4}, {2027, 3, 3}} << 2;
        QTest::newRow("not on other days") << march3 << QList<QDate>{{2026, 3, 2}} << 0;
        // A 29 February birthday is wished only on 29 February: not on 28 February of a leap year,
        // nor on 28 February or 1 March of common years.
        QTest::newRow("29 February in a leap year")
            << QDate(1980, 2, 29) << QList<QDate>{{2028, 2, 28}, {2028, 2, 29}} << 1;
        QTest::newRow("29 February, common years")
            << QDate(1980, 2, 29) << QList<QDate>{{2027, 2, 28}, {2027, 3, 1}} << 0;
        // An unreadable stored birthday leaves none: no wish on any day.
        QTest::newRow("no readable birthday")
            << QDate() << QList<QDate>{{2026, 12, 30}, {2026, 1, 1}, {2027, 12, 30}} << 0;
    }

    void birthdayWish() {
        QFETCH(QDate, birthday);
        QFETCH(QList<QDate>, days);
        QFETCH(int, wishes);
        QTemporaryDir folder;
        const SettingsFile settings(folder.filePath(QStringLiteral("settings.ini")));
        EngineState state;
        state.userName = QStringLiteral("Anna");
        // Without a valid birthday, state.birthday keeps the value EngineState gives it.
        if (birthday.isValid())
            state.birthday = birthday;
        MessageQueue queue;
        FakeClock clock;
        for (const QDate& day : days) {
            clock.set(QDateTime(day, QTime(9, 0)));
            birthdayCheck(queue, clock, state, settings);
        }
        QCOMPARE(int(queue.size()), wishes);
        if (wishes > 0) {
            // Every wish uses animation 72, category 7 and HoldEnd set, and opens with the bold
            // greeting of the user name.
            const TFlashEvent wish = *queue.takeOldest();
            QCOMPARE(wish.Animation, 72);
            QCOMPARE(wish.Category, 7);
            QVERIFY(wish.HoldEnd);
            QVERIFY(wish.Text.startsWith(QStringLiteral("<B>Kedves Anna!</B>")));
        }
    }

    // A full disk or a removed data folder: the flag cannot be stored, and
    // the wish still comes once a day, not at every tick.
    void birthdayWishOnceWhenTheFlagCannotBeStored() {
        QTemporaryDir folder;
        // The folder "gone" is never created, so storing the flag fails with IniWriteError.
        const SettingsFile settings(folder.filePath(QStringLiteral("gone/settings.ini")));
        EngineState state;
        state.birthday = QDate(1980, 3, 3);
        MessageQueue queue;
        FakeClock clock;
        for (const QDateTime& moment :
             {QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QDateTime(QDate(2026, 3, 3), QTime(9, 1)),
              QDateTime(QDate(2026, 3, 4), QTime(9, 0)), QDateTime(QDate(2027, 3, 3), QTime(9, 0)),
              QDateTime(QDate(2027, 3, 3), QTime(9, 1))}) {
            clock.set(moment);
            try {
                birthdayCheck(queue, clock, state, settings);
            } catch (const IniWriteError&) {
                // Reported by the program after the tick; the check goes on.
            }
        }
        // Five ticks give two wishes: the 9:01 tick on each birthday adds none although the flag
        // was never written, and 4 March re-arms the wish for 2027.
        QCOMPARE(int(queue.size()), 2);
    }

    void birthdayWishCanBeSwitchedOff() {
        QTemporaryDir folder;
        EngineState state;
        // With the wish switched off, nothing is queued even on the birthday, 1 January.
        state.birthdayEnabled = false;
        state.birthday = QDate(1980, 1, 1);
        MessageQueue queue;
        birthdayCheck(queue, FakeClock(QDateTime(QDate(2026, 1, 1), QTime(9, 0))), state,
                      SettingsFile(folder.filePath(QStringLiteral("settings.ini"))));
        QVERIFY(queue.isEmpty());
    }

    void queueKeepsOrderAndCapacity() {
        MessageQueue queue;
        // 1002 messages go in. The oldest, "0", comes out first and the last one taken is "1000",
        // so the queue keeps the earliest messages and the final "1001" is not kept.
        for (int index = 0; index < 1002; ++index)
            queue.queueMessage(QString::number(index), 70, -1, false);
        QCOMPARE(queue.size(), MessageQueue::capacity);
        QCOMPARE(queue.takeOldest()->Text, QStringLiteral("0"));
        TFlashEvent last;
        while (auto next = queue.takeOldest())
            last = *next;
        QCOMPARE(last.Text, QStringLiteral("1000"));
        QVERIFY(!queue.takeOldest());
    }
};

QTEST_GUILESS_MAIN(MessageTemplatesTest)
#include "tst_message_templates.moc"
