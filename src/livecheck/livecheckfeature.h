// Errors marked while typing: what the feature brings to the main window.
#pragma once

struct TFeature;

const TFeature &LiveCheckFeature();
