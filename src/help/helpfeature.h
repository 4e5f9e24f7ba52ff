// The help feature: tips, the compiler switch reference and the about box.
#pragma once

struct TFeature;

const TFeature &HelpFeature();
