-- Start-up, sign-in, rights, user log and officers.

CREATE TABLE tbHospitalInfo (
    Company varchar(100),
    Address1 varchar(150),
    POMonthsToDeliver numeric(9,2),
    MinimumOrAverage integer,
    isPOEntered integer,
    isWDNumberEntered integer,
    SSL numeric(9,2),
    VAT numeric(12,5),
    ClientName varchar(20),
    isWDPerLocation integer,
    isPORePrint integer,
    isListCost integer,
    IsCanConvert integer
);

CREATE TABLE Password.tbPasswordMain (
    EmployeeId varchar(15) NOT NULL PRIMARY KEY,
    Password varchar(200) NOT NULL,
    DepartmentID varchar(5),
    Right_Code1 varchar(1),
    Right_Code2 varchar(1),
    EmployeeName varchar(100)
);

CREATE TABLE FixedAsset.tb_ItemCategory (
    CategoryID varchar(10) NOT NULL PRIMARY KEY,
    CategoryName varchar(50),
    Status varchar(1)
);

CREATE TABLE tbInvUserSettings (
    UserID varchar(15) NOT NULL PRIMARY KEY,
    POSuffix varchar(1),
    isPOTransaction integer NOT NULL DEFAULT 0,
    isPODelete integer NOT NULL DEFAULT 0,
    isPU integer NOT NULL DEFAULT 0,
    isWD integer NOT NULL DEFAULT 0,
    isRT integer NOT NULL DEFAULT 0,
    isAD integer NOT NULL DEFAULT 0,
    isMaster integer NOT NULL DEFAULT 0,
    isMasterIPM integer NOT NULL DEFAULT 0,
    isMasterOPM integer NOT NULL DEFAULT 0,
    isMasterLC integer NOT NULL DEFAULT 0,
    isMasterAC integer NOT NULL DEFAULT 0,
    isMasterPacking integer NOT NULL DEFAULT 0,
    isLocation integer NOT NULL DEFAULT 0,
    isLocationIPM integer NOT NULL DEFAULT 0,
    isLocationOPM integer NOT NULL DEFAULT 0,
    isLocationIPP integer NOT NULL DEFAULT 0,
    isLocationOPP integer NOT NULL DEFAULT 0,
    isLocationTable integer NOT NULL DEFAULT 0,
    isSupplierTable integer NOT NULL DEFAULT 0,
    isProdClassTable integer NOT NULL DEFAULT 0,
    isTermsTable integer NOT NULL DEFAULT 0,
    isUOMTable integer NOT NULL DEFAULT 0,
    isUpdateIPP integer NOT NULL DEFAULT 0,
    isUpdateOPP integer NOT NULL DEFAULT 0,
    isRecomputeInvBalance integer NOT NULL DEFAULT 0,
    isUpdateStockCardBalance integer NOT NULL DEFAULT 0,
    isSystemSettings integer NOT NULL DEFAULT 0,
    isRIV integer NOT NULL DEFAULT 0,
    isRIVDelete integer NOT NULL DEFAULT 0,
    isUpdateLocationTable integer NOT NULL DEFAULT 0,
    isViewCompanyPrice integer NOT NULL DEFAULT 0,
    isVerifyInventoryRequest integer NOT NULL DEFAULT 0,
    isViewMarkup integer NOT NULL DEFAULT 0,
    isApproveRIV integer NOT NULL DEFAULT 0,
    isPOCreate integer NOT NULL DEFAULT 0,
    isPOEdit integer NOT NULL DEFAULT 0,
    isRIVCreate integer NOT NULL DEFAULT 0,
    isRIVEdit integer NOT NULL DEFAULT 0,
    isRRCreate integer NOT NULL DEFAULT 0,
    isRREdit integer NOT NULL DEFAULT 0,
    isRRDelete integer NOT NULL DEFAULT 0,
    isApproveRRCorrection integer NOT NULL DEFAULT 0,
    isApproveWDCorrection integer NOT NULL DEFAULT 0
);

CREATE TABLE tbInvUserSettingsReport (
    UserID varchar(15) NOT NULL PRIMARY KEY,
    isStockCard integer NOT NULL DEFAULT 0,
    isMILByLoc integer NOT NULL DEFAULT 0,
    isMILCon integer NOT NULL DEFAULT 0,
    isMILBir integer NOT NULL DEFAULT 0,
    isPSL integer NOT NULL DEFAULT 0,
    isForOrder integer NOT NULL DEFAULT 0,
    isSumOfIssuance integer NOT NULL DEFAULT 0,
    isPriceList integer NOT NULL DEFAULT 0,
    isFormRep integer NOT NULL DEFAULT 0,
    isExpiringDrugs integer NOT NULL DEFAULT 0,
    isInvMon integer NOT NULL DEFAULT 0,
    isSumOfSales integer NOT NULL DEFAULT 0,
    isPrintInv integer NOT NULL DEFAULT 0,
    isPrintRR integer NOT NULL DEFAULT 0,
    isPrintMRIS integer NOT NULL DEFAULT 0,
    isPrintReturn integer NOT NULL DEFAULT 0,
    isRepOnCor integer NOT NULL DEFAULT 0,
    isPrintPIP integer NOT NULL DEFAULT 0,
    isPrintPC integer NOT NULL DEFAULT 0,
    isPrintPRRep integer NOT NULL DEFAULT 0,
    isUnPORep integer NOT NULL DEFAULT 0,
    isPRQuery integer NOT NULL DEFAULT 0,
    isRepDiscSup integer NOT NULL DEFAULT 0,
    isRepListRR integer NOT NULL DEFAULT 0,
    isDOHRep integer NOT NULL DEFAULT 0
);

CREATE TABLE tbInvUserLocation (
    UserID varchar(15) NOT NULL,
    LocationID varchar(10) NOT NULL,
    PRIMARY KEY (UserID, LocationID)
);

CREATE TABLE tbInvUserLog (
    LogID {identity},
    UserID varchar(15),
    AppName varchar(20),
    LogText varchar(500),
    LogDate {datetime}
);

CREATE TABLE tbInvEmployee (
    EmployeeID varchar(15) NOT NULL PRIMARY KEY,
    LastName varchar(50),
    FirstName varchar(50),
    MiddleName varchar(50),
    isInventoryStaff integer NOT NULL DEFAULT 0,
    Status varchar(1)
);

CREATE TABLE tbInvSignatory (
    SignatoryType integer NOT NULL PRIMARY KEY,
    EmployeeID varchar(15)
);

CREATE TABLE tbInvSaying (
    SayingID integer NOT NULL PRIMARY KEY,
    DayOfYear integer,
    Saying varchar(500),
    Saying2 varchar(500),
    Verse varchar(500)
);
