/*
 * Registers the form; its behaviour comes from frmRRHeader, built with true.
 */
#include "receiving/frmAdvanceRRHeader.h"

INV_REGISTER_FORM(frmAdvanceRRHeader);
