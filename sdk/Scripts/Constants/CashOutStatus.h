#pragma once
// Status values of the last cash-out.
#include "runtime/TypeName.h"

namespace Constants {

class CashOutStatus {
public:
    CashOutStatus() = delete;

    static constexpr const char* PROCESSED = "PROCESSED";
    static constexpr const char* PENDING = "PENDING";
    static constexpr const char* PENDING_LIGHTNING = "PENDING_LIGHTNING";
};

} // namespace Constants

RT_TYPE_NAME(Constants::CashOutStatus, "Constants.CashOutStatus")
