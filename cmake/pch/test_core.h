// Shared by every test program that runs without a display.
#pragma once
#include "core.h"

#include <QTemporaryDir>
#include <QtTest>
