// The rows of the library above the platform (tests/support/ProcessStateList.h), added to the
// reset of every program that links velqor_test_support.

#include "common/Globals.h"
#include "common/Translation.h"
#include "config/KontoArten.h"
#include "config/SystemConfig.h"
#include "db/DataModules.h"
#include "db/DbSeams.h"
#include "db/SqlLayerInternal.h"
#include "forms/InputModes.h"
#include "forms/Rights.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/SysLog.h"
#include "terminal/TermLeseFilter.h"
#include "tests/support/ProcessState.h"

namespace {

#define LIBRARY_STATE VELQOR_STATE_ROW
const TStateRow LIBRARY_ROWS[] = {
#include "tests/support/ProcessStateList.h"
};

const bool LIBRARY_ROWS_ADDED = GAddProcessStateRows(TStateGroup::Library, LIBRARY_ROWS);

}  // namespace
