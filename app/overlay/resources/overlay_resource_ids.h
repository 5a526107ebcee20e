// Resource ids of the overlay's PNG icons (type RT_RCDATA, language en-US).
// Shared by the resource script and the code that loads them.
#pragma once

#define IDR_PLATOON_ICON_1 201
#define IDR_PLATOON_ICON_2 202
#define IDR_PLATOON_ICON_3 203
#define IDR_GUNMARK_ICON_1 211
#define IDR_GUNMARK_ICON_2 212
#define IDR_GUNMARK_ICON_3 213
#define IDR_HEADER_ICON_PLAYER 221
#define IDR_HEADER_ICON_BATTLE 222
#define IDR_HEADER_ICON_TANK 223
#define IDR_HEADER_ICON_WINRATE 224
#define IDR_HEADER_ICON_DAMAGE 225
