// The first seven significant decimal digits of a float, rounded half away from zero on the
// float's exact binary value: the digits every culture's number forms start from.
#pragma once

namespace cr {

// v must be finite and non-zero; its sign is ignored. digits[0] is never '0';
// |v| ~= d.dddddd x 10^exponent.
void sevenSignificantDigits(float v, char digits[7], int& exponent);

}  // namespace cr
