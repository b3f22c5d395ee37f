// Sections and subreports through the C interface: the subreport's own job
// and its own settings in the main report's run.
#include "shop_job.h"

using namespace engine_test;

namespace {

// Section 1 holds the sample's one subreport. A section without subreports gives 0, while an index
// past the last of the three sections gives -1, so callers can tell the two apart.
TEST_F(ShopJob, SubreportsAreFoundInTheirSectionsAndOpenAsJobsOfTheirOwn) {
  ASSERT_EQ(RPE(RpeGetNSections)(job_), 3);
  EXPECT_EQ(RPE(RpeGetNSubreportsInSection)(job_, 0), 0);
  ASSERT_EQ(RPE(RpeGetNSubreportsInSection)(job_, 1), 1);
  EXPECT_EQ(RPE(RpeGetNSubreportsInSection)(job_, 3), -1);
  const uint32_t handle = RPE(RpeGetNthSubreportInSection)(job_, 1, 0);
  ASSERT_NE(handle, 0u);
  RpeSubreportInfo info{};
  // The size is filled in before the call, as the struct is handed over with it.
  info.structSize = sizeof info;
  ASSERT_TRUE(RPE(RpeGetSubreportInfo)(job_, handle, &info));
  EXPECT_STREQ(info.name, "Items");
  EXPECT_EQ(info.nLinks, 1);

  const RpeJob sub = RPE(RpeOpenSubreport)(job_, info.name);
  ASSERT_NE(sub, 0) << JobError(job_).second;
  EXPECT_NE(sub, job_);
  EXPECT_EQ(RPE(RpeOpenSubreport)(job_, "Items"), sub) << "the same job again";
  EXPECT_EQ(RPE(RpeOpenSubreport)(job_, "Nothing"), 0);
  EXPECT_EQ(RPE(RpeGetNTables)(sub), 1);
  EXPECT_EQ(RPE(RpeGetNParameterFields)(sub), 0);
  EXPECT_EQ(RPE(RpeGetNSections)(sub), 0);
  EXPECT_FALSE(RPE(RpeStartPrintJob)(sub, 1)) << "only with its main report";

  ASSERT_TRUE(RPE(RpeClosePrintJob)(job_));
  // The job is closed already; 0 keeps TearDown from closing it a second time.
  job_ = 0;
  EXPECT_EQ(RPE(RpeGetNTables)(sub), -1) << "closed with its main report";
  EXPECT_EQ(JobError(sub).first, RPE_ERR_BAD_JOB);
}

// The main report's formula picks order 14 while the subreport's own works on its items, 4 and 3
// in number, both above 2.
TEST_F(ShopJob, SubreportKeepsItsOwnSelectionFormula) {
  const RpeJob sub = RPE(RpeOpenSubreport)(job_, "Items");
  ASSERT_TRUE(RPE(RpeSetSelectionFormula)(sub, "{items.quantity} > 2"));
  ASSERT_TRUE(RPE(RpeCheckSelectionFormula)(sub)) << JobError(sub).second;
  ASSERT_TRUE(RPE(RpeSetSelectionFormula)(job_, "{o.id} = 14"));
  const QString html = run();
  EXPECT_EQ(HtmlRows(html, 0).size(), 1);
  EXPECT_EQ(HtmlRows(html, 1), (QVector<QStringList>{{"Milk & Honey", "4"}, {"Cup", "3"}}));

  // Setting a formula succeeds even with a table the subreport does not have; the check is what
  // reports it.
  ASSERT_TRUE(RPE(RpeSetSelectionFormula)(sub, "{o.id} = 14"));
  EXPECT_FALSE(RPE(RpeCheckSelectionFormula)(sub)) << "the main report's tables are not the subreport's";
  EXPECT_EQ(JobError(sub).second, "Selection formula is not valid: unknown table o at character 1");
}

}  // namespace
