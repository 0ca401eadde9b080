// The month and weekday names in Latin letters, one spelling throughout:
// "'" stands for both the glottal stop and the consonant the Latin alphabet
// lacks, "al-" is the article.

#include "formats/names.hpp"

namespace quorvantel::formats {

const MonthNames kLatinMonthNames = {
    "Muharram", "Safar",  "Rabi' al-Awwal", "Rabi' al-Thani", "Jumada al-Ula",  "Jumada al-Akhirah",
    "Rajab",    "Sha'ban", "Ramadan",       "Shawwal",        "Dhu al-Qa'dah", "Dhu al-Hijjah",
};

const WeekdayNames kLatinWeekdayNames = {
    "al-Ahad", "al-Ithnayn", "al-Thulatha'", "al-Arba'a'", "al-Khamis", "al-Jum'ah", "al-Sabt",
};

}  // namespace quorvantel::formats
