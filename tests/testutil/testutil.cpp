#include "testutil.h"

namespace rbi::test {

QString sourceDir() { return QStringLiteral(RBI_TESTS_SOURCE_DIR); }
QString programPath() { return QStringLiteral(RBI_PROGRAM_PATH); }

} // namespace rbi::test
