// textvalue.h -- the number at the front of a typed answer.
#pragma once

#include <string_view>

namespace tilka::map {

// The number a text begins with (after blanks: a sign, digits, a fraction, an exponent),
// rounded to the nearest integer with halves to even; "8x" gives 8. 0 when the text
// begins with no number ("Esc", ""); values beyond +-1,000,000 are held there.
int RoundedValue(std::string_view text);

}  // namespace tilka::map
