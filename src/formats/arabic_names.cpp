// The month and weekday names in Arabic script, UTF-8. The weekday heads are
// the customary one-letter abbreviations; the Miladi months are named as in
// the Arab East; the feasts by their usual names.

#include "formats/names.hpp"

namespace quorvantel::formats {

const NameSet& ArabicNames() {
  static const NameSet set = {
      "arabic",
      {"محرم", "صفر", "ربيع الأول", "ربيع الآخر", "جمادى الأولى", "جمادى الآخرة", "رجب", "شعبان",
       "رمضان", "شوال", "ذو القعدة", "ذو الحجة"},
      {"الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"},
      {"ح", "ن", "ث", "ر", "خ", "ج", "س"},
      {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر",
       "نوفمبر", "ديسمبر"},
      {"رأس السنة الهجرية", "عاشوراء", "المولد النبوي", "أول رمضان", "عيد الفطر", "عيد الأضحى"},
  };
  return set;
}

}  // namespace quorvantel::formats
