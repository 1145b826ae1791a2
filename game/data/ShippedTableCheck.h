#pragma once
#include "game/data/TableCheck.h"

// The shipped tables get the check a downloaded table gets. Every problem is logged as a warning
// the way --check-tables reports it, and every row a problem names is left out of its table, so
// no match is played on it. Leaving a row out can break another (a hero row another table names),
// so the check runs again on what is left until it names no more rows. Problems of a whole table
// or key are only logged: the loader's own fallbacks deal with those.
TableTexts LeaveOutFailingRows(TableTexts texts, const TableCheckLimits& limits);
