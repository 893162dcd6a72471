#include "app/App.h"

namespace cr {
int runApp(int, char**) { return 0; }
}
