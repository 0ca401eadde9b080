#!/usr/bin/env bash
# Compares `quorvantel --calendar=umm-al-qura` (ICU's Umm al-Qura table) with
# OpenJDK's Hijrah calendar (java.time.chrono.HijrahChronology, the Umm
# al-Qura table of the Hegira years 1300 to 1600) on every day that table
# holds, and prints how many days agree.
# Usage: scripts/agreement_openjdk.sh [PROGRAM]
#   PROGRAM  the program to run (default: build/gcc-release/src/app/quorvantel,
#            else quorvantel on the PATH)
# Needs javac and java (Debian's openjdk-17-jdk-headless).
set -euo pipefail

. "$(dirname "$0")/program_path.sh"
program=$(program_path "${1:-}")
for tool in javac java; do
  command -v "$tool" >/dev/null || { echo "agreement_openjdk: needs $tool (openjdk-17-jdk-headless)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every day of OpenJDK's table: the ISO date and its Hegira day/month/year.
cat > "$work/HijrahDays.java" <<'JAVA'
import java.time.LocalDate;
import java.time.chrono.HijrahChronology;
import java.time.chrono.HijrahDate;
import java.time.temporal.ChronoField;

public class HijrahDays {
  public static void main(String[] arguments) {
    HijrahChronology hijrah = HijrahChronology.INSTANCE;
    LocalDate day = LocalDate.from(hijrah.date(1300, 1, 1));
    LocalDate end = LocalDate.from(hijrah.date(1600, 12, 29)).plusDays(2);
    StringBuilder out = new StringBuilder();
    for (; day.isBefore(end); day = day.plusDays(1)) {
      HijrahDate date;
      try {
        date = hijrah.date(day);
      } catch (java.time.DateTimeException beyondTable) {
        continue;
      }
      out.append(day).append('\t').append(date.get(ChronoField.DAY_OF_MONTH)).append('/')
          .append(date.get(ChronoField.MONTH_OF_YEAR)).append('/')
          .append(date.get(ChronoField.YEAR)).append('\n');
    }
    System.out.print(out);
  }
}
JAVA
javac -d "$work" "$work/HijrahDays.java"
java -cp "$work" HijrahDays > "$work/openjdk"
cut -f1 "$work/openjdk" | "$program" --calendar=umm-al-qura - > "$work/ours"

paste "$work/openjdk" <(cut -f3 "$work/ours") | awk -F'\t' '
  { split($2, theirs, "/"); split($3, ours, "/")
    if (theirs[1] + 0 == ours[1] + 0 && theirs[2] + 0 == ours[2] + 0 && theirs[3] + 0 == ours[3] + 0)
      same++
    else {
      differ++
      if (differ <= 5) print "differs: " $1 " OpenJDK " $2 ", ICU " $3
    } }
  END { printf "%d days of 1/1/1300 to 30/12/1600: %d the same, %d different\n", NR, same, differ + 0
        exit differ > 0 }'
