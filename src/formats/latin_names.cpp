// The month and weekday names in Latin letters, one spelling throughout:
// "'" stands for both the glottal stop and the consonant the Latin alphabet
// lacks, "al-" is the article. The weekday heads are the first two letters
// after the article; the Miladi months keep their English names. The feasts
// are the new year, 'Ashura', the Prophet's birthday, the first of Ramadan
// and the two Eids.

#include "formats/names.hpp"

namespace quorvantel::formats {

const NameSet& LatinNames() {
  static const NameSet set = {
      "latin",
      {"Muharram", "Safar", "Rabi' al-Awwal", "Rabi' al-Thani", "Jumada al-Ula",
       "Jumada al-Akhirah", "Rajab", "Sha'ban", "Ramadan", "Shawwal", "Dhu al-Qa'dah",
       "Dhu al-Hijjah"},
      {"al-Ahad", "al-Ithnayn", "al-Thulatha'", "al-Arba'a'", "al-Khamis", "al-Jum'ah", "al-Sabt"},
      {"Ah", "It", "Th", "Ar", "Kh", "Ju", "Sa"},
      kEnglishMiladiMonthNames,
      {"Ra's al-Sanah", "'Ashura'", "al-Mawlid al-Nabawi", "Awwal Ramadan", "'Id al-Fitr",
       "'Id al-Adha"},
  };
  return set;
}

}  // namespace quorvantel::formats
