#pragma once
// Expected outputs shared by the core and window suites.
namespace kestor::test {

// "9-7.txt" after "9 - 7" with the pool 4 9 13 21 26 30 38 41 45: 174 bytes.
inline constexpr char NineSevenWorkedFile[] =
    "\xB9  4 9 13 21 26 30 38 41 45 \r\n"
    "1. 4 9 13 21 26 45\r\n"
    "2. 4 9 13 26 30 45\r\n"
    "3. 4 9 21 30 38 41\r\n"
    "4. 4 21 26 30 38 41\r\n"
    "5. 4 21 30 38 41 45\r\n"
    "6. 9 13 21 26 30 45\r\n"
    "7. 9 13 26 38 41 45\r\n";

}  // namespace kestor::test
