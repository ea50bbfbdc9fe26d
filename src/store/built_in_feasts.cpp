/*
 * Builds the built-in feast event records. Fixed-date feasts repeat yearly from the seeding year,
 * while Easter, Pentecost and two Sunday-bound days get one non-repeating record per year because
 * their dates move. Texts come from the language file's BUILT TEXT section, with the compiled
 * Hungarian texts as the fallback. Every record shares the same time, lead, flags and deletion
 * value, and carries the seeding moment.
 */
#include "store/built_in_feasts.h"

#include "settings/language_file.h"

#include <array>

namespace {

struct FixedFeast {
    const char* key;
    int month;
    int day;
};

// The three Christmas days share one key, and so one text, but each gets its own yearly record.
const std::array<FixedFeast, 15> fixedFeasts = {{
    {"Jan1", 1, 1},
    {"Jan22", 1, 22},
    {"Feb14", 2, 14},
    {"Marc8", 3, 8},
    {"Marc15", 3, 15},
    {"Aprl1", 4, 1},
    {"Aprl22", 4, 22},
    {"Jun21", 6, 21},
    {"Aug20", 8, 20},
    {"Okt23", 10, 23},
    {"Nov1", 11, 1},
    {"Nov2", 11, 2},
    {"Dec24-26", 12, 24},
    {"Dec24-26", 12, 25},
    {"Dec24-26", 12, 26},
}};

struct MovableFeast {
    const char* key;
    QDate (*dateIn)(int year);
};

// Each entry pairs a text key with the function that finds the feast's date in a given year.
const std::array<MovableFeast, 4> movableFeasts = {{
    {"UnleavenedBread", easterSunday},
    {"Pentecost", pentecostSunday},
    {"MothersDay", mothersDay},
    {"ChildsDay", childrensDay},
}};

struct FeastText {
    const char* key;
    const char* text;
};

// The default texts are keyed like the feasts and keep their $ placeholders exactly as written;
// nothing in this code replaces them.
const std::array<FeastText, 18> defaultTexts = {{
    {"Jan1",
     "<B>$YEAR. január 1. - Újév</B><BR><BR>Tettél már fogadalmat? Boldog Új Évet!$NSD$NSG"},
    {"Jan22", "<B>$YEAR. január 22. - a Magyar Kultúra napja</B><BR><BR>1823-ban ezen a napon "
              "fejezte be nemzeti költőnk a Himnusz kéziratát. Ennek emlékére ünnepeljük ma a "
              "magyar kultúra napját.$NSD$NSG"},
    {"Feb14", "<B>$YEAR. február 14. - Valentin-nap</B><BR><BR>A szerelmesek napját már a római "
              "időkben is ünnepelték - persze más néven... Van szerelmed? Küldj neki egy kedves "
              "üzenetet!$NSD$NSG"},
    {"Marc8", "<B>$YEAR. március 8. - Nemzetközi nőnap</B><BR><BR>Magyarországon 1914 óta "
              "ünnepeljük ezen a napon a nőket. Férfiaknak nem illik elfelejtkezni "
              "nőismerőseikről ezen a napon... :)$NSD$NSG"},
    {"Marc15", "<B>$YEAR. március 15. - Nemzeti ünnep</B><BR><BR>Az 1848-49-es forradalom és "
               "szabadságharc kezdetének, a modern parlamentáris Magyarország megszületésének "
               "napja, nemzeti ünnepünk.$NSD$NSG"},
    {"Aprl1", "<B>$YEAR. április 1. - Bolondok napja</B><BR><BR>Április bolondja a népszokás "
              "szerint az, akit április elsején rászednek, a bolondját járatják vele. Eredete nem "
              "tisztázott. Talán a bolondos áprilisi időjárásból ered.$NSD$NSG"},
    {"Aprl22", "<B>$YEAR. április 22. - Föld napja</B><BR><BR>A Föld Napja környezetvédelmi nap, "
               "melynek célja hogy felhívja a figyelmet  környezetünk megóvásának "
               "fontosságára.$NSD$NSG"},
    {"Jun21", "<B>$YEAR. június 21. - a zene ünnepe</B><BR><BR>Egy francia zenetudós javasolta, "
              "hogy a nyár első napját az egész világon zenével köszöntsük. Először 1982-ben "
              "tartották meg Franciaországban.$NSD$NSG"},
    {"Aug20", "<B>$YEAR. augusztus 20. - Nemzeti ünnep</B><BR><BR>Államalapító királyunk ünnepe, "
              "az új kenyér napja.$NSD$NSG"},
    {"Okt23", "<B>$YEAR. október 23. - Nemzeti Ünnep</B><BR><BR>Az 1956-os forradalom és "
              "szabadságharc kezdetének valamint a köztársaság 1989. október 23-i kikiáltásának "
              "évfordulója.$NSD$NSG"},
    {"Nov1",
     "<B>$YEAR. november 1. - Mindenszentek napja</B><BR><BR>Azon szentek napja, akiknek "
     "nincs külön emléknapjuk. Az amerikai halloween a kelta újév ünnepéből és a keresztény "
     "mindenszentek napjából alakult ki.$NSD$NSG"},
    {"Nov2", "<B>$YEAR. november 2. - Halottak napja</B><BR><BR>A holtakért való imádkozás napja. "
             "A magyar néphit szerint ilyenkor hazalátogatnak a halottak, régebben ezért a "
             "terített asztalra kenyeret, sót, vizet tettek.$NSD$NSG"},
    {"Dec24-26",
     "<B>$YEAR. december 24-26. - Karácsony</B><BR><BR>A karácsony a kereszténység egyik "
     "legfontosabb ünnepe, Jézus születésének ünnepe. Vombrel szeretettel kíván Neked "
     "boldog, békés karácsonyt!$NSD$NSG"},
    {"UnleavenedBread",
     "<B>$YEAR. $MONTH. $DAY - Húsvét</B><BR><BR>A húsvét zárja le a negyvennapos "
     "böjtöt, amelyet a pusztában töltött böjt emlékére tartanak. Ezen a napon ehetnek a "
     "hívők először újra húst.$NSD$NSG"},
    {"Pentecost",
     "<B>$YEAR. $MONTH. $DAY - Pünkösd</B><BR><BR>A húsvét utáni ötvenedik napon ünnepli "
     "a keresztény világ a szentlélek eljövetelét. A népszokás szerint a falu legügyesebb "
     "legényét pünkösdi királynak választották.$NSD$NSG"},
    {"MothersDay",
     "<B>$YEAR. $MONTH. $DAY - Anyák napja</B><BR><BR>Az anyák napján, világszerte az "
     "anyaságot ünnepeljük.$NSD$NSG"},
    {"ChildsDay",
     "<B>$YEAR. $MONTH. $DAY - Nemzetközi Gyermeknap</B><BR><BR>A gyermeknapot 1950 óta "
     "ünnepeljük. Célja eredetileg az elmaradott, háború sújtotta országok gyermekeinek "
     "megsegítését szolgáló akciók szervezése volt.$NSD$NSG"},
}};

// The time of every feast record, and the lead that opens its warning window
// at midnight of its day.
const QTime feastTime(23, 59);
// 23:59 minus 23 hours 59 minutes is 00:00 of the feast day.
constexpr int feastLeadHours = 23;
constexpr int feastLeadMinutes = 59;
constexpr int feastDeleteTime = 15;

QDate sundayOnOrAfter(const QDate& date) {
    // Qt's Sunday is 7, so a Sunday stays put and a Monday moves six days; 1 May 2024, a
    // Wednesday, gives 5 May.
    return date.addDays((7 - date.dayOfWeek()) % 7);
}

EventRecord feastRecord(const char* key, const QDate& date, RepeatKind repeat,
                        const QDateTime& seedingMoment) {
    EventRecord record;
    // The title is the feast's text, from the language file or the built-in default.
    record.title = builtInFeastText(key);
    record.category = categoryCode(EventCategory::Feast);
    record.repeat = static_cast<int>(repeat);
    record.date = date;
    record.time = feastTime;
    record.showTimeHour = feastLeadHours;
    record.showTimeMinute = feastLeadMinutes;
    record.important = true;
    record.deleteTime = feastDeleteTime;
    // Both admonish fields take the seeding moment, not the feast date.
    record.admonishDate = seedingMoment.date();
    record.admonishTime = seedingMoment.time();
    record.originalDate = date;
    record.originalTime = feastTime;
    return record;
}

} // namespace

// For 2024: a=10, h=4, l=5 and m=0, so month is 123/31 = 3 and day is 123%31+1 = 31, which puts
// Easter on 31 March.
QDate easterSunday(int year) {
    // The anonymous Gregorian computus (Meeus, Jones, Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QDate pentecostSunday(int year) {
    // Forty-nine days after Easter: 31 March 2024 gives 19 May.
    return easterSunday(year).addDays(49);
}

QDate mothersDay(int year) {
    return sundayOnOrAfter(QDate(year, 5, 1));
}

QDate childrensDay(int year) {
    // The Sunday on or after 25 May is the last Sunday of May.
    return sundayOnOrAfter(QDate(year, 5, 25));
}

QString builtInFeastText(const char* key) {
    for (const FeastText& entry : defaultTexts) {
        // Keys are compared by C-string content with qstrcmp; the language file's value wins over
        // the built-in default.
        if (qstrcmp(entry.key, key) == 0)
            return languageText(QStringLiteral("BUILT TEXT"), QLatin1StringView(key),
                                QString::fromUtf8(entry.text));
    }
    // A key with no built-in text falls back to an empty string.
    return languageText(QStringLiteral("BUILT TEXT"), QLatin1StringView(key), {});
}

std::vector<EventRecord> builtInFeastRecords(const QDateTime& seedingMoment) {
    const int year = seedingMoment.date().year();
    std::vector<EventRecord> records;
    // reserve only sizes the vector ahead of time; push_back still grows it if more records come.
    records.reserve(builtInFeastCount);
    for (const FixedFeast& feast : fixedFeasts)
        records.push_back(feastRecord(feast.key, QDate(year, feast.month, feast.day),
                                      RepeatKind::Years, seedingMoment));
    for (const MovableFeast& feast : movableFeasts) {
        // Movable dates differ from year to year, so each feast gets movableFeastYears separate
        // records, starting with the seeding year.
        for (int offset = 0; offset < movableFeastYears; ++offset)
            records.push_back(feastRecord(feast.key, feast.dateIn(year + offset), RepeatKind::None,
                                          seedingMoment));
    }
    return records;
}

std::vector<EventRecord> movableFeastRecords(int year, const QDateTime& seedingMoment) {
    std::vector<EventRecord> records;
    // One non-repeating record per movable feast, all for the single year given.
    for (const MovableFeast& feast : movableFeasts)
        records.push_back(
            feastRecord(feast.key, feast.dateIn(year), RepeatKind::None, seedingMoment));
    return records;
}
