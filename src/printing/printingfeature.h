// The printing feature: printing, page and printer set-up, preview, export.
#pragma once

struct TFeature;

const TFeature &PrintingFeature();
