#pragma once
// The program's shared operations in one include: validators and
// description lookups, the search for a field, date, number, exchange-rate
// and business-day helpers, and whatever else the windows share.

#include "common/busqueda.h"
#include "common/fechas.h"
#include "common/validadores.h"
