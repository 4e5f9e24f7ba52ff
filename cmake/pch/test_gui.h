// Shared by every test program that opens windows.
#pragma once
#include "gui.h"

#include <QTemporaryDir>
#include <QtTest>
