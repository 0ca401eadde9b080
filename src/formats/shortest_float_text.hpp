#pragma once
// The shortest decimal text of a binary32 value, as the machine-read formats
// write a number that is not whole. It is made with the C library's correctly
// rounded decimal conversions (snprintf, strtof) only, so that the program
// needs no floating-point environment of the maths library.

#include <string>

namespace quorvantel::formats {

// Appends the shortest decimal text that reads back (rounded to nearest,
// ties to even) as the finite `value`; among equally short texts the one
// nearest the value. It is written in fixed style ("0.1", "-2.5",
// "123456790528", the exact whole number when the digits end before the
// point) or in scientific style ("1e-04", "1.5e-07", "1e+10": at least two
// exponent digits, with their sign), whichever is shorter, fixed when both
// are as long. A zero is "0" or "-0".
void AppendShortestFloatText(std::string& out, float value);

}  // namespace quorvantel::formats
