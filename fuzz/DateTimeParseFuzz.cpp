// The reward timers are read back from the store as text; whatever is there, parsing must
// neither crash nor accept something it would write differently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/time/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<tw::DateTime> parsed = tw::DateTime::Parse(text);
    if (!parsed) return 0;

    // Every accepted text is exactly what formatting the value gives.
    if (parsed->Format() != text) std::abort();
    // The value is inside the calendar's range and its parts agree with the text's fields.
    if (parsed->Ticks() < tw::DateTime::MinTicks || parsed->Ticks() > tw::DateTime::MaxTicks) {
        std::abort();
    }
    const std::optional<tw::DateTime> rebuilt = tw::DateTime::FromParts(
        parsed->Year(), parsed->Month(), parsed->Day(), parsed->Hour(), parsed->Minute(),
        parsed->Second(), parsed->FractionTicks(), parsed->Offset());
    if (!rebuilt || !rebuilt->IsIdenticalTo(*parsed)) std::abort();
    if (parsed->DayOfYear() < 1 || parsed->DayOfYear() > 366) std::abort();
    // Arithmetic near the ends of the range stays defined.
    (void)parsed->Add(tw::TimeSpan::FromDays(1e7));
    (void)parsed->Add(tw::TimeSpan::FromDays(-1e7));
    (void)parsed->ToOffset(tw::TimeSpan(14, 0, 0));
    return 0;
}
