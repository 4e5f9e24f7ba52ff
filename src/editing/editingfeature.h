// The editing feature: the Editar and Localizar menus, the Editar toolbar, read-only and marks.
#pragma once

struct TFeature;

const TFeature &EditingFeature();
