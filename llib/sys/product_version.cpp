/*
 * Joins adjacent literals at compile time, so both pointers stay valid throughout.
 */
#include "llib/sys/product_version.h"

const char* QMProductVersionText() { return QM_PRODUCT_NAME " " QM_VERSION; }
const char* QMProductVersionNumber() { return QM_VERSION; }
