// The buttons and links of the settings dialog's "Extensões etc." page.
#pragma once

class QWidget;

// Fills the page through the settings dialog's page registry.
void RegisterExtensionsPage();

// Sets the caption of one file-type button (index 0 projects, 1 units, 2 Pascal files) by
// whether its kind is registered now.
void VerificaRegistro(QWidget *page, int index);
