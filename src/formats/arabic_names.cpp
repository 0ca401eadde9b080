// The month and weekday names in Arabic script, UTF-8.

#include "formats/names.hpp"

namespace quorvantel::formats {

const MonthNames kArabicMonthNames = {
    "محرم",  "صفر",   "ربيع الأول", "ربيع الآخر", "جمادى الأولى", "جمادى الآخرة",
    "رجب",   "شعبان", "رمضان",      "شوال",       "ذو القعدة",    "ذو الحجة",
};

const WeekdayNames kArabicWeekdayNames = {
    "الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت",
};

}  // namespace quorvantel::formats
