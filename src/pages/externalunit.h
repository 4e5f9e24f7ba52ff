// "Utilizar unit": a unit file chosen by the user joins the current page's uses clause, and its
// folder the unit search folders.
#pragma once

void UtilizarUnit();
void RegisterExternalUnitCommands();
