# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR and
# runs the installed program as a script would: its formats read back by
# Python's JSON and CSV readers (PYTHON), the bash completion offering every
# option the help lists and the values the program lists for each.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DPYTHON=... -DBASH=... -P installed_program_test.cmake
foreach(variable BUILD_DIR WORK_DIR PYTHON BASH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "installed_program_test.cmake needs -D${variable}=...")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
set(program ${prefix}/bin/quorvantel)
set(completion ${prefix}/share/bash-completion/completions/quorvantel)
if(NOT EXISTS ${completion})
  message(FATAL_ERROR "cmake --install left no bash completion in ${completion}")
endif()

# A small mixed input: valid days in both calendars, refused ones, a line
# that is no date, today.
file(WRITE ${WORK_DIR}/input.txt "15/3/2024\n29/2/1900\n1/1/1500\nx\ntoday\n31/4/2024\n4/10/1582\n")
set(reader [=[
import csv, json, subprocess, sys
program, kind, input_path = sys.argv[1:4]
lines = open(input_path).read().splitlines()
run = subprocess.run([program, "--format=" + kind, "--names=arabic", "-"],
                     stdin=open(input_path), capture_output=True)
assert run.returncode == 1, run.returncode
out = run.stdout.decode("utf-8")
if kind == "json":
    records = [json.loads(line) for line in out.splitlines()]
    assert len(records) == len(lines), (len(records), len(lines))
    errors = [r["error"] for r in records if "error" in r]
    assert errors == ["no 29 February in 1900", "expected DAY/MONTH/YEAR or YYYY-MM-DD", "no 31 April in 2024"], errors
    first = records[0]
    assert first["miladi"] == {"day": 15, "month": 3, "year": 2024}, first
    assert first["hegira"] == {"day": 5, "month": 9, "year": 1445}, first
    assert first["month"] == "\u0631\u0645\u0636\u0627\u0646" and first["calendar"] == "gregorian"
    assert records[2]["calendar"] == "julian"
    evening = subprocess.run([program, "--format=json", "--after-sunset", "14/3/2024"],
                             capture_output=True).stdout.decode()
    evening = json.loads(evening)
    assert evening["after_sunset"] is True and evening["hegira"]["day"] == 5, evening
else:
    rows = list(csv.DictReader(out.splitlines()))
    assert len(rows) == 4, rows
    assert rows[0]["miladi"] == "2024-03-15" and rows[0]["hegira"] == "1445-09-05", rows[0]
    assert all(row["error"] == "" for row in rows), rows
    kept = subprocess.run([program, "--format=csv", "--keep-lines", "-"], stdin=open(input_path),
                          capture_output=True).stdout.decode()
    rows = list(csv.DictReader(kept.splitlines()))
    assert len(rows) == len(lines), rows
    assert rows[1]["error"] == "no 29 February in 1900", rows[1]
    evenings = subprocess.run([program, "--format=csv", "--after-sunset", "--keep-lines",
                               "14/3/2024", "31/12/9999"], capture_output=True).stdout.decode()
    rows = list(csv.DictReader(evenings.splitlines()))
    assert rows[0]["after_sunset"] == "true" and rows[0]["hegira"] == "1445-09-05", rows[0]
    assert rows[1]["after_sunset"] == "" and rows[1]["error"].startswith("its evening"), rows[1]
print("ok")
]=])
file(WRITE ${WORK_DIR}/reader.py "${reader}")
foreach(kind json csv)
  execute_process(COMMAND ${PYTHON} ${WORK_DIR}/reader.py ${program} ${kind} ${WORK_DIR}/input.txt
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "ok\n")
    message(FATAL_ERROR "reading back --format=${kind} failed (${status}):\n${output}${errors}")
  endif()
endforeach()

# The installed program loads ICU for its calendars when they are asked for.
execute_process(COMMAND ${program} --compare 31/12/2076
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected "31/12/2076\tTHURSDAY\tquorvantel=06/02/1500\tumm-al-qura=05/02/1500\tcivil=04/02/1500\tastronomical-icu=05/02/1500\ttabular=04/02/1500\ttabular-thursday=05/02/1500\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the installed program's --compare gave (${status}):\n${output}${errors}")
endif()
# Every calendar gives every format's records.
foreach(case
    "--calendar=umm-al-qura;--format=json;15/3/2024|{\"miladi\":{\"day\":15,\"month\":3,\"year\":2024},\"hegira\":{\"day\":5,\"month\":9,\"year\":1445},\"weekday\":\"FRIDAY\",\"month\":\"Ramadan\",\"calendar\":\"gregorian\",\"iso\":\"2024-03-15\"}\n"
    "--compare;--format=csv;15/3/2024|miladi,weekday,calendar,quorvantel,umm-al-qura,civil,astronomical-icu,tabular,tabular-thursday,error\n2024-03-15,FRIDAY,gregorian,1445-09-05,1445-09-05,1445-09-05,1445-09-05,1445-09-05,1445-09-06,\n")
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} arguments)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 expected)
  execute_process(COMMAND ${program} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "the installed program's ${arguments} gave (${status}):\n${output}${errors}")
  endif()
endforeach()
# The month view follows --adjust and --names.
execute_process(COMMAND ${program} --month 3/2024 OUTPUT_VARIABLE plain_month)
execute_process(COMMAND ${program} --adjust=-1 --month 3/2024 OUTPUT_VARIABLE late_month)
execute_process(COMMAND ${program} --names=latin --month 3/2024 OUTPUT_VARIABLE latin_month)
string(FIND "${late_month}" "* 1 Ramadan 1445 = 12 March 2024" late_at)
string(FIND "${latin_month}" "Ah     It     Th" latin_at)
if(plain_month STREQUAL late_month OR late_at EQUAL -1 OR latin_at EQUAL -1)
  message(FATAL_ERROR "the month view ignores --adjust or --names:\n${late_month}${latin_month}")
endif()

# Every option the help lists is offered by the completion.
execute_process(COMMAND ${program} --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "--[a-z-]+=?" options "${help}")
list(REMOVE_DUPLICATES options)
list(REMOVE_ITEM options "--name=")  # "--name=VALUE or --name VALUE" in the help's prose
# What the completion offers for the words after the program's name, the
# last of them being completed, as one line.
function(completed words variable)
  list(LENGTH words count)
  list(JOIN words " " line)
  execute_process(
    COMMAND ${BASH} -c "source '${completion}'; COMP_WORDS=('${program}' ${line}); COMP_CWORD=${count}; _quorvantel; echo \"\${COMPREPLY[*]}\""
    OUTPUT_VARIABLE offered)
  string(STRIP "${offered}" offered)
  set(${variable} "${offered}" PARENT_SCOPE)
endfunction()

completed("--" offered)
foreach(option IN LISTS options)
  string(FIND " ${offered}" " ${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the completion does not offer ${option}: ${offered}")
  endif()
endforeach()
foreach(case "--format;=;j=json" "--names;a=arabic" "--digits;=;ar=arabic-indic")
  string(REGEX MATCH "=[^=]*$" expected "${case}")
  string(REGEX REPLACE "=[^=]*$" "" words "${case}")
  string(SUBSTRING "${expected}" 1 -1 expected)
  completed("${words}" offered)
  if(NOT offered STREQUAL expected)
    message(FATAL_ERROR "the completion of ${words} offers: ${offered}")
  endif()
endforeach()
# A DATE may be today; the MONTH/YEAR of a month view may not.
completed("t" offered)
if(NOT offered STREQUAL "today")
  message(FATAL_ERROR "the completion of a DATE offers: ${offered}")
endif()
foreach(words "--month;t" "--month-hegira;t")
  completed("${words}" offered)
  if(NOT offered STREQUAL "")
    message(FATAL_ERROR "the completion of ${words} offers: ${offered}")
  endif()
endforeach()
# The values completed after each option are the ones the program lists.
foreach(option format names digits calendar adjust)
  execute_process(COMMAND ${program} --choices=${option} OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  string(STRIP "${listed}" listed)
  string(REPLACE "\n" " " listed "${listed}")
  if(NOT status EQUAL 0 OR listed STREQUAL "")
    message(FATAL_ERROR "--choices=${option} gave (${status}): ${listed}")
  endif()
  completed("--${option}=" offered)
  if(NOT offered STREQUAL listed)
    message(FATAL_ERROR "the completion of --${option}= offers \"${offered}\", the program lists \"${listed}\"")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
