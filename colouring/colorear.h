// The colouring game's core: include this one header.
#pragma once
#include "colouring/fondo_colorear.h"
#include "colouring/lienzo_pintura.h"
#include "colouring/mapa_zonas.h"
#include "colouring/pintura.h"
