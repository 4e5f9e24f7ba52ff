// The printing feature's commands: print, preview, page and printer setup, export.
#pragma once

#include "printing/exporters.h"

// Each does nothing while no project window is open.
void Imprimir();
void VisualizarImpressao();
void Exportar(TExportKind kind);
// No page needed.
void ConfigurarImpressao();
void ConfigurarPagina();
