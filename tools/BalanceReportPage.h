#pragma once
#include <string>

#include "tools/BalanceReportNumbers.h"

// report.html: one page that needs nothing from outside (its pictures lie beside it), with the
// numbers of report.json as tables under the pictures.
namespace BalancePage {

struct PageInfo {
    std::string seeds;     // "1-9"
    std::string compared;  // the compared report's folder; empty: none
    double seconds = 0;    // the time the pilots took
    int jobs = 0;
};

std::string Html(const BalanceNumbers& now, const BalanceNumbers* before, const PageInfo& info);

// Text for the page and its tables: <, >, & and quotes escaped.
std::string Escape(const std::string& text);

}  // namespace BalancePage
