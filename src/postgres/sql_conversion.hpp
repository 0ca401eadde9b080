#pragma once
// The conversions of the SQL functions, in plain C types so that the
// module's C side (quorvantel.c) calls them without C++ ever unwinding
// through PostgreSQL's frames: every function catches everything and
// returns a result that says what went wrong. Dates are PostgreSQL's own
// day numbers: days from 1 January 2000 of the proleptic Gregorian
// calendar.

#ifdef __cplusplus
extern "C" {
#endif

// What the SQL side raises for a result that is not ok.
enum QvSqlProblem {
  QV_SQL_OK = 0,
  QV_SQL_OUT_OF_RANGE,    // SQLSTATE 22008: datetime field overflow
  QV_SQL_INVALID_DATE,    // SQLSTATE 22007: invalid datetime format
  QV_SQL_INVALID_VALUE,   // SQLSTATE 22023: an unknown calendar or format
  QV_SQL_INTERNAL         // XX000: anything else the library threw
};

#define QV_SQL_TEXT 256
#define QV_SQL_MOST_DAYS 8

struct QvSqlResult {
  enum QvSqlProblem problem;
  char message[QV_SQL_TEXT];  // why, when not ok
};

struct QvSqlHegira {
  struct QvSqlResult result;
  int year;
  int month;
  int day;
  char weekday[QV_SQL_TEXT];
  char month_name[QV_SQL_TEXT];
};

struct QvSqlText {
  struct QvSqlResult result;
  char text[QV_SQL_TEXT];
};

struct QvSqlDays {
  struct QvSqlResult result;
  int count;
  int days[QV_SQL_MOST_DAYS];  // PostgreSQL day numbers, in order
};

// The Hegira date of the day `pg_day` in `calendar` (NULL: the reckoning).
void QvSqlHegiraOf(int pg_day, const char* calendar, struct QvSqlHegira* out);

// The command line's record of `pg_day` in the format `format` ("iso",
// "text", ...), without its line feed.
void QvSqlHegiraText(int pg_day, const char* format, struct QvSqlText* out);

// The days whose Hegira date in `calendar` is year/month/day.
void QvSqlMiladiDays(int year, int month, int day, const char* calendar, struct QvSqlDays* out);

#ifdef __cplusplus
}
#endif
