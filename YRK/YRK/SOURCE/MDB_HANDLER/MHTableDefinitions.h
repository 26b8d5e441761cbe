#pragma once

// Rebuilds MHTableDef and MHEnumDef from the built-in definitions and the MDB
// interface-version settings.
void MHBuildEffectiveDefinitions();
