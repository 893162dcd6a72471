#pragma once
// The prize wheel's pictures, painted from SpinningWheel's sector table so the artwork cannot
// disagree with the prizes:
//   "prize_wheel"          512 x 512: the 20 sectors with their coin numbers, a rim and a hub.
//                          Sector k spans 18k to 18k + 18 degrees clockwise from the top, so a
//                          wheel turned counter-clockwise by z degrees shows the sector of z
//                          under a pointer at the top.
//   "prize_wheel_pointer"  96 x 128: the fixed pointer above the wheel, tip down.
namespace cr {

void addPrizeWheelSprites();

}  // namespace cr
