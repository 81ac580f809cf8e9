#pragma once

#include "platform/core/Refusal.h"

namespace admin {

using Refusal = platform::Refusal;

} // namespace admin
