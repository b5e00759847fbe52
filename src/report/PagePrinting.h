#pragma once

#include "report/PageSet.h"

class QPrinter;

namespace report {

// Sends every page to the printer (its own page size and orientation follow the page set);
// false when the printer could not be started.
bool printPageSet(const PageSet& pages, QPrinter& printer);

} // namespace report
