/*
 * The SQL functions of the extension. The conversions are the library's
 * (sql_conversion.hpp), which catches everything it throws and hands back a
 * result; only this C side calls ereport, so PostgreSQL's error jump never
 * crosses a C++ frame.
 */
#include "postgres.h"

#include "access/htup_details.h"
#include "fmgr.h"
#include "funcapi.h"
#include "utils/builtins.h"
#include "utils/date.h"

#include "sql_conversion.hpp"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(qv_hegira);
PG_FUNCTION_INFO_V1(qv_hegira_in);
PG_FUNCTION_INFO_V1(qv_hegira_text);
PG_FUNCTION_INFO_V1(qv_miladi_dates);

static void
raise_problem(const struct QvSqlResult *result)
{
	int			code;

	switch (result->problem)
	{
		case QV_SQL_OUT_OF_RANGE:
			code = ERRCODE_DATETIME_FIELD_OVERFLOW;
			break;
		case QV_SQL_INVALID_DATE:
			code = ERRCODE_INVALID_DATETIME_FORMAT;
			break;
		case QV_SQL_INVALID_VALUE:
			code = ERRCODE_INVALID_PARAMETER_VALUE;
			break;
		default:
			code = ERRCODE_INTERNAL_ERROR;
			break;
	}
	ereport(ERROR, (errcode(code), errmsg("%s", result->message)));
}

/* The day of a date argument; infinity has none. */
static int
day_of(DateADT date)
{
	if (DATE_NOT_FINITE(date))
		ereport(ERROR,
				(errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
				 errmsg("an infinite date has no Hegira date")));
	return (int) date;
}

static Datum
hegira_datum(FunctionCallInfo fcinfo, const char *calendar)
{
	struct QvSqlHegira hegira;
	TupleDesc	desc;
	Datum		values[5];
	bool		nulls[5] = {false, false, false, false, false};

	QvSqlHegiraOf(day_of(PG_GETARG_DATEADT(0)), calendar, &hegira);
	if (hegira.result.problem != QV_SQL_OK)
		raise_problem(&hegira.result);
	if (get_call_result_type(fcinfo, NULL, &desc) != TYPEFUNC_COMPOSITE)
		ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
						errmsg("hegira must return quorvantel.hegira_date")));
	desc = BlessTupleDesc(desc);
	values[0] = Int32GetDatum(hegira.year);
	values[1] = Int32GetDatum(hegira.month);
	values[2] = Int32GetDatum(hegira.day);
	values[3] = CStringGetTextDatum(hegira.weekday);
	values[4] = CStringGetTextDatum(hegira.month_name);
	PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}

/* hegira(date): the reckoning's Hegira date. */
Datum
qv_hegira(PG_FUNCTION_ARGS)
{
	return hegira_datum(fcinfo, NULL);
}

/* hegira(date, calendar): that calendar's Hegira date. */
Datum
qv_hegira_in(PG_FUNCTION_ARGS)
{
	return hegira_datum(fcinfo, text_to_cstring(PG_GETARG_TEXT_PP(1)));
}

/* hegira_text(date, format): the command line's record of the day. */
Datum
qv_hegira_text(PG_FUNCTION_ARGS)
{
	struct QvSqlText record;

	QvSqlHegiraText(day_of(PG_GETARG_DATEADT(0)), text_to_cstring(PG_GETARG_TEXT_PP(1)),
					&record);
	if (record.result.problem != QV_SQL_OK)
		raise_problem(&record.result);
	PG_RETURN_TEXT_P(cstring_to_text(record.text));
}

/* miladi_dates(year, month, day, calendar): the days of a Hegira date. */
Datum
qv_miladi_dates(PG_FUNCTION_ARGS)
{
	FuncCallContext *context;
	struct QvSqlDays *days;

	if (SRF_IS_FIRSTCALL())
	{
		MemoryContext previous;

		context = SRF_FIRSTCALL_INIT();
		previous = MemoryContextSwitchTo(context->multi_call_memory_ctx);
		days = palloc(sizeof(*days));
		QvSqlMiladiDays(PG_GETARG_INT32(0), PG_GETARG_INT32(1), PG_GETARG_INT32(2),
						text_to_cstring(PG_GETARG_TEXT_PP(3)), days);
		MemoryContextSwitchTo(previous);
		if (days->result.problem != QV_SQL_OK)
			raise_problem(&days->result);
		context->user_fctx = days;
		context->max_calls = (uint64) days->count;
	}
	context = SRF_PERCALL_SETUP();
	days = context->user_fctx;
	if (context->call_cntr < context->max_calls)
	{
		/* SRF_RETURN_NEXT counts the call before it reads its result. */
		Datum		day = DateADTGetDatum(days->days[context->call_cntr]);

		SRF_RETURN_NEXT(context, day);
	}
	SRF_RETURN_DONE(context);
}
