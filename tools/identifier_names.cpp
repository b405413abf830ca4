// The identifier names. First match wins: single identifiers and blocks
// before the families around them.
#include "identifier_names.h"

#include <iterator>

namespace dlt645::tool {
namespace {

// The two scopes under short names for the rows below. kAny leaves a row to be decided by its
// range alone; kBlocks adds the test of IsBlockIdentifier, which looks only at the low byte. A row
// can thus span a whole family such as 0xA000 to 0xAFFF and still name only its blocks: 0xA01F and
// 0xA0F0 pass, 0xA010 does not.
constexpr NameScope kAny = NameScope::kAny;
// A kBlocks row turns down an identifier inside its range when neither half of the low byte is F,
// and the search goes on to later rows. Each such row therefore needs a kAny row of at least the
// same range after it to name the rest: 0x0410 lies within 0x040F to 0x045F, is no block, and gets
// its name from 0x0000 to 0x8FFF. A block with a row of its own, such as 0xC01F, is written with
// kAny, since a range of one identifier leaves nothing to sort out.
constexpr NameScope kBlocks = NameScope::kBlocks;

// The ranges overlap, so rows must not be sorted by number. 0x901F stands before the block row of
// 0x9000 to 0x9FFF, which would otherwise name it; 0x911F has no row of its own and stops at that
// block row; 0x9110 is no block and goes on to "energy". Where a block row and a plain row share a
// range, the block row must come first or it is never reached. The widest rows are kAny and
// together cover 0x0000 to 0xFFFF without a gap, so narrowing one leaves identifiers without a
// name.
constexpr NameRow kNames[] = {
    // The request entry's special identifiers.
    {0xFC08, 0xFC08, kAny,    "broadcast time",                               "广播校时"                },
    {0xFC0A, 0xFC0A, kAny,    "write meter address",                          "写设备地址"              },
    {0xFC0C, 0xFC0C, kAny,    "change communication rate",                    "更改通信速率"            },
    {0xFC0D, 0xFC0D, kAny,    "read the time at any address",                 "通配地址读时间"          },
    {0xFC0F, 0xFC0F, kAny,    "change password",                              "更改密码"                },
    {0xFC10, 0xFC10, kAny,    "clear maximum demand",                         "最大需量清零"            },
    {0xFE00, 0xFE00, kAny,    "identifier taken from nAltDataId",             "替代数据标识"            },
    {0xFE15, 0xFE16, kAny,    "extension command",                            "扩展命令"                },
    {0xF634, 0xF635, kAny,    "active power limit (sent as B634, B635)",      "有功功率限值"            },
    {0xF000, 0xFFFF, kAny,    "class F (replies read as class C)",            "F类数据"                 },
    // Energy.
    {0x040F, 0x045F, kBlocks, "energy block",                                 "电能量数据块"            },
    {0x0000, 0x8FFF, kAny,    "class 0 to 8",                                 "0至8类数据"              },
    {0x901F, 0x901F, kAny,    "composite energy block (prepaid meters)",      "复合电量数据块"          },
    {0x921F, 0x921F, kAny,    "composite energy block (prepaid meters)",      "复合电量数据块"          },
    {0x941F, 0x941F, kAny,    "composite energy block (prepaid meters)",      "复合电量数据块"          },
    {0x961F, 0x961F, kAny,    "composite energy block (prepaid meters)",      "复合电量数据块"          },
    {0x981F, 0x981F, kAny,    "composite energy block (prepaid meters)",      "复合电量数据块"          },
    {0x9A1F, 0x9A1F, kAny,    "composite energy block (prepaid meters)",      "复合电量数据块"          },
    {0x9000, 0x9FFF, kBlocks, "energy block",                                 "电能量数据块"            },
    {0x9010, 0x9010, kAny,    "forward active energy, total",                 "正向有功总电能"          },
    {0x9020, 0x9020, kAny,    "reverse active energy, total",                 "反向有功总电能"          },
    {0x9000, 0x9FFF, kAny,    "energy",                                       "电能量"                  },
    // Maximum demand and its time.
    {0xA000, 0xAFFF, kBlocks, "maximum demand block",                         "最大需量数据块"          },
    {0xA000, 0xAFFF, kAny,    "maximum demand",                               "最大需量"                },
    {0xB000, 0xB1FF, kBlocks, "maximum demand time block",                    "最大需量发生时间数据块"  },
    {0xB000, 0xB1FF, kAny,    "time of maximum demand",                       "最大需量发生时间"        },
    {0xB400, 0xB5FF, kBlocks, "maximum demand time block",                    "最大需量发生时间数据块"  },
    {0xB400, 0xB5FF, kAny,    "time of maximum demand",                       "最大需量发生时间"        },
    {0xB800, 0xB9FF, kBlocks, "maximum demand time block",                    "最大需量发生时间数据块"  },
    {0xB800, 0xB9FF, kAny,    "time of maximum demand",                       "最大需量发生时间"        },
    // Variables.
    {0xB21F, 0xB21F, kAny,    "programming and demand reset record block",    "编程及需量清零记录数据块"},
    {0xB210, 0xB211, kAny,    "time of last programming, of last demand reset", "最近一次编程、需量清零时间"},
    {0xB212, 0xB213, kAny,    "number of programmings, of demand resets",     "编程次数、需量清零次数"  },
    {0xB214, 0xB214, kAny,    "battery working time",                         "电池工作时间"            },
    {0xB200, 0xB2FF, kAny,    "programming records",                          "编程记录"                },
    {0xB31F, 0xB31F, kAny,    "phase-failure counts block",                   "断相次数数据块"          },
    {0xB32F, 0xB32F, kAny,    "phase-failure times block",                    "断相时间数据块"          },
    {0xB310, 0xB31F, kAny,    "phase-failure count",                          "断相次数"                },
    {0xB320, 0xB32F, kAny,    "accumulated phase-failure time",               "断相时间累计值"          },
    {0xB330, 0xB34F, kAny,    "start, end of the last phase failure",         "最近一次断相起止时间"    },
    {0xB350, 0xB36F, kAny,    "phase-failure record",                         "断相记录"                },
    {0xB370, 0xB38F, kAny,    "two amounts and a date-time",                  "金额及时间"              },
    {0xB300, 0xB3FF, kAny,    "phase-failure records",                        "断相记录"                },
    {0xB61F, 0xB61F, kAny,    "voltages block",                               "电压数据块"              },
    {0xB62F, 0xB62F, kAny,    "currents block",                               "电流数据块"              },
    {0xB63F, 0xB63F, kAny,    "active powers block",                          "有功功率数据块"          },
    {0xB64F, 0xB64F, kAny,    "reactive powers block",                        "无功功率数据块"          },
    {0xB65F, 0xB65F, kAny,    "power factors block",                          "功率因数数据块"          },
    {0xB611, 0xB613, kAny,    "phase voltage",                                "相电压"                  },
    {0xB621, 0xB623, kAny,    "phase current",                                "相电流"                  },
    {0xB630, 0xB633, kAny,    "active power",                                 "有功功率"                },
    {0xB634, 0xB635, kAny,    "active power limit",                           "有功功率限值"            },
    {0xB640, 0xB643, kAny,    "reactive power",                               "无功功率"                },
    {0xB650, 0xB653, kAny,    "power factor",                                 "功率因数"                },
    {0xB600, 0xB6FF, kAny,    "instantaneous variables",                      "瞬时量"                  },
    {0xB710, 0xB72F, kAny,    "prepaid meter value",                          "预付费表数据"            },
    {0xB730, 0xB74F, kAny,    "prepaid meter date-time",                      "预付费表日期时间"        },
    {0xB750, 0xB77F, kAny,    "four values and a date-time",                  "四个数值及日期时间"      },
    {0xB7A0, 0xB7DF, kAny,    "prepaid meter date-time",                      "预付费表日期时间"        },
    {0xB700, 0xB7FF, kAny,    "prepaid meter data",                           "预付费表数据"            },
    {0xBA00, 0xBFFF, kAny,    "class B, other",                               "B类其他数据"             },
    // Parameters, class C0 to C6.
    {0xC010, 0xC010, kAny,    "date and day of week",                         "日期及周次"              },
    {0xC011, 0xC011, kAny,    "time",                                         "时间"                    },
    {0xC01F, 0xC01F, kAny,    "date and time block",                          "日期时间数据块"          },
    {0xC018, 0xC018, kAny,    "error status word",                            "错误状态字"              },
    {0xC020, 0xC020, kAny,    "meter run status word",                        "电表运行状态字"          },
    {0xC021, 0xC021, kAny,    "device status word",                           "设备状态字"              },
    {0xC022, 0xC022, kAny,    "weekly rest-day status word",                  "周休日状态字"            },
    {0xC023, 0xC023, kAny,    "programming status word",                      "编程状态字"              },
    {0xC025, 0xC025, kAny,    "voltage status word",                          "电压状态字"              },
    {0xC030, 0xC031, kAny,    "meter constant (active, reactive)",            "电表常数（有功、无功）"  },
    {0xC032, 0xC032, kAny,    "meter number",                                 "表号"                    },
    {0xC033, 0xC033, kAny,    "user number",                                  "用户号"                  },
    {0xC034, 0xC034, kAny,    "device code",                                  "设备码"                  },
    {0xC035, 0xC035, kAny,    "date",                                         "日期"                    },
    {0xC03F, 0xC03F, kAny,    "meter constants and numbers block",            "表常数及表号数据块"      },
    {0xC000, 0xC0FF, kAny,    "class C0 parameter",                           "C0类参数"                },
    {0xC111, 0xC111, kAny,    "maximum demand period",                        "最大需量周期"            },
    {0xC112, 0xC112, kAny,    "sliding time",                                 "滑差时间"                },
    {0xC113, 0xC113, kAny,    "scrolling display time",                       "循显时间"                },
    {0xC114, 0xC114, kAny,    "display hold time",                            "停显时间"                },
    {0xC115, 0xC116, kAny,    "decimals shown (energy, power)",               "显示小数位数（电能、功率）"},
    {0xC117, 0xC117, kAny,    "automatic reading date",                       "自动抄表日期"            },
    {0xC118, 0xC118, kAny,    "load representative day",                      "负荷代表日"              },
    {0xC119, 0xC11A, kAny,    "starting energy reading (active, reactive)",   "电能起始读数（有功、无功）"},
    {0xC11F, 0xC11F, kAny,    "demand, display and reading settings block",   "需量、显示及抄表参数数据块"},
    {0xC100, 0xC1FF, kAny,    "class C1 parameter",                           "C1类参数"                },
    {0xC211, 0xC211, kAny,    "output pulse width",                           "输出脉冲宽度"            },
    {0xC212, 0xC212, kAny,    "password level and password",                  "密码权限及密码"          },
    {0xC21F, 0xC21F, kAny,    "pulse width and password block",               "脉冲宽度及密码数据块"    },
    {0xC222, 0xC222, kAny,    "communication rate",                           "通信速率"                },
    {0xC200, 0xC2FF, kAny,    "class C2 parameter",                           "C2类参数"                },
    {0xC310, 0xC314, kAny,    "number of zones, tables, segments, tariffs, holidays", "时区、时段表、时段、费率、公共假日数"},
    {0xC31F, 0xC31F, kAny,    "tariff structure counts block",                "费率结构数据块"          },
    {0xC32F, 0xC32F, kAny,    "yearly time zones block",                      "年时区数据块"            },
    {0xC320, 0xC32F, kAny,    "yearly time zone",                             "年时区"                  },
    {0xC300, 0xC3FF, kBlocks, "daily time segments block",                    "日时段表数据块"          },
    {0xC300, 0xC3FF, kAny,    "daily time segment",                           "日时段"                  },
    {0xC41E, 0xC41E, kAny,    "table of the weekly rest day",                 "周休日时段表号"          },
    {0xC41F, 0xC41F, kAny,    "public holidays block",                        "公共假日数据块"          },
    {0xC400, 0xC41D, kAny,    "public holiday",                               "公共假日"                },
    {0xC400, 0xC4FF, kAny,    "class C4 parameter",                           "C4类参数"                },
    {0xC510, 0xC510, kAny,    "start of load recording",                      "负荷记录起始时间"        },
    {0xC511, 0xC511, kAny,    "load recording interval",                      "负荷记录间隔时间"        },
    {0xC51F, 0xC51F, kAny,    "load recording settings block",                "负荷记录参数数据块"      },
    {0xC500, 0xC5FF, kAny,    "class C5 parameter",                           "C5类参数"                },
    {0xC600, 0xC6FF, kAny,    "class C6 parameter",                           "C6类参数"                },
    {0xC700, 0xC9FF, kAny,    "class C7 to C9 parameter",                     "C7至C9类参数"            },
    {0xCA13, 0xCA13, kAny,    "date-time",                                    "日期时间"                },
    {0xCA14, 0xCA14, kAny,    "two two-digit values",                         "两个两位数值"            },
    {0xCA00, 0xCAFF, kAny,    "class CA parameter",                           "CA类参数"                },
    {0xCB10, 0xCB14, kAny,    "number of zones, tables, segments, tariffs, holidays (set CB)", "时区、时段表、时段、费率、公共假日数（CB组）"},
    {0xCB20, 0xCB2F, kAny,    "yearly time zone (set CB)",                    "年时区（CB组）"          },
    {0xCB00, 0xCBFF, kAny,    "daily time segment (set CB)",                  "日时段（CB组）"          },
    {0xCC00, 0xCFFF, kAny,    "class CC to CF parameter",                     "CC至CF类参数"            },
    // Classes D and E.
    {0xD000, 0xDFFF, kAny,    "class D",                                      "D类数据"                 },
    {0xE000, 0xE2FF, kAny,    "extension read, classes E0 to E2 (control code 9)", "扩展读数据（控制码9）"},
    {0xE300, 0xEFFF, kAny,    "class E",                                      "E类数据"                 },
};

}  // namespace

// Hands out the table as a pointer and a count, without copying a row. kNames and its string
// literals have static storage, so the result and pointers taken from it stay valid until the
// program ends and are not to be freed. The count comes from the array itself and follows when a
// row is added or removed. A range-based for over the result sees the rows in table order but
// applies no scope: a caller that matches identifiers itself must test kBlocks too, or use
// FindIdentifierName.
NameTable IdentifierNames() { return {kNames, std::size(kNames)}; }

// Returns the first row from the top whose range and scope both accept id. 0xC331, for example, is
// outside 0xC310 to 0xC314, 0xC31F and 0xC320 to 0xC32F; it is inside the block row 0xC300 to
// 0xC3FF, but its low byte 0x31 has no digit F, so the next row names it "daily time segment".
// 0xC33F stops one row earlier, at the block row. The result points into kNames and belongs to the
// table.
const NameRow *FindIdentifierName(uint16_t id) {
    // A plain scan, since the rows are neither sorted nor disjoint: 0xFC08 comes before 0x0000,
    // and 0xB31F lies in its own row, in 0xB310 to 0xB31F and in 0xB300 to 0xB3FF. A search by
    // halves could land on any of the three. The loop variable has to be a reference, because its
    // address is returned; a copy would be gone when the function ends.
    for (const NameRow &row : kNames) {
        // Both ends count, so a row for one identifier has first equal to last, and the F family
        // needs no end value past 0xFFFF, which uint16_t could not hold. A row with its ends
        // swapped would match nothing. The low byte is looked at only when the range fits and the
        // scope is not kAny; either half may then hold the F, so 0x90F0 is a block as much as
        // 0x911F.
        if (id >= row.first && id <= row.last &&
            (row.scope == NameScope::kAny || IsBlockIdentifier(id))) {
            // Stopping at the first hit is what gives the row order its weight: 0xC41E gets the
            // name of the weekly rest day here, although the class C4 row further down holds it
            // too.
            return &row;
        }
    }
    // As the table stands, each uint16_t value falls into some kAny row, so the loop returns
    // before this point. It is reached once a family row is removed or narrowed. The header allows
    // nullptr as an answer, so a caller has to test for it before reading the names.
    return nullptr;
}

}  // namespace dlt645::tool
