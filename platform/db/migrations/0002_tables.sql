-- Code tables, products, stock, documents, report work tables and the
-- tables our procedures need.

-- KRTA purchase-order number counter: one row.
CREATE TABLE ponumnew (
    POYear integer,
    PONumber integer
);

-- Formulary (filled from outside).
CREATE TABLE tbforClassification (
    ClassificationID varchar(20) NOT NULL PRIMARY KEY,
    Node_Key varchar(30),
    ClassificationName varchar(100),
    UNIQUE (Node_Key)
);

CREATE TABLE tbforGeneric (
    GenericID varchar(20) NOT NULL PRIMARY KEY,
    GenericName varchar(100),
    ClassificationID varchar(20)
);

CREATE TABLE tbForNodes (
    Node_ID varchar(20) NOT NULL,
    Node_Type integer NOT NULL,
    Node_Key varchar(30) NOT NULL,
    PRIMARY KEY (Node_ID, Node_Type, Node_Key)
);

-- Counts ("AD") and credit-memo adjustments ("CM"), one row per save.
CREATE TABLE tbInvAdjustment (
    AdjustmentID {identity},
    LocationID varchar(10),
    ItemID varchar(20),
    TransNum varchar(20),
    TransDate {datetime},
    OldBalance numeric(18,4),
    NewBalance numeric(18,4),
    AverageCost numeric(19,4),
    CorrectionDate {datetime},
    UserID varchar(15),
    ExpiryDate {date},
    Purpose varchar(255)
);

CREATE INDEX ix_tbInvAdjustment_LocationItem ON tbInvAdjustment (LocationID, ItemID);

CREATE TABLE tbInvAntibioticClass (
    AntibioticClassID varchar(10) NOT NULL PRIMARY KEY,
    AntibioticClass varchar(30),
    Status varchar(1)
);

CREATE TABLE tbInvBusinessType (
    BusinessTypeID varchar(10) NOT NULL PRIMARY KEY,
    BusinessType varchar(30),
    Status varchar(1)
);

CREATE TABLE tbInvCabinet (
    CabinetID integer NOT NULL PRIMARY KEY,
    CabinetName varchar(50),
    Status varchar(1)
);

-- The status letter of categories is named Active.
CREATE TABLE tbInvCategory (
    CategoryID varchar(10) NOT NULL PRIMARY KEY,
    Category varchar(30),
    Active varchar(1)
);

-- isFixedAsset keeps Null apart: a Null loads as 1.
CREATE TABLE tbInvClassification (
    ItemClassificationID varchar(10) NOT NULL PRIMARY KEY,
    ItemClassificationName varchar(50),
    Status varchar(1),
    ClassificationType varchar(1),
    isFixedAsset integer,
    Starter integer NOT NULL DEFAULT 0
);

-- The home currency is entry 0 and has no row.
CREATE TABLE tbInvCurrency (
    CurrencyID integer NOT NULL PRIMARY KEY,
    Currency varchar(50),
    ValueInPeso numeric(30,16)
);

-- The picker reads SELECT * as ID, Name, Status: keep this order.
CREATE TABLE tbInvDivision (
    DivisionID varchar(10) NOT NULL PRIMARY KEY,
    DivisionName varchar(50),
    Status varchar(1)
);

-- Item at a location. Balances default to 0 so that postings can add to them.
CREATE TABLE tbInvent (
    LocationID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    Markup_In numeric(12,5),
    Markup_Out numeric(12,5),
    SellingPriceIn numeric(19,4),
    SellingPriceOut numeric(19,4),
    AverageCost numeric(19,4),
    MinStockLevel numeric(18,4),
    AveConsumption numeric(18,4),
    ItemStatus integer,
    GLCode varchar(20),
    isFloor integer NOT NULL DEFAULT 0,
    isCeiling integer NOT NULL DEFAULT 0,
    Floor numeric(18,4),
    Ceiling numeric(18,4),
    isADSStock integer NOT NULL DEFAULT 0,
    ADSStock numeric(18,4) DEFAULT 0,
    TransCode varchar(20),
    isConvenience integer NOT NULL DEFAULT 0,
    WithVAT integer NOT NULL DEFAULT 0,
    FixedPrice numeric(19,4),
    FixedCharge numeric(19,4),
    FixedEmp numeric(19,4),
    ListCost numeric(30,16),
    CabinetID varchar(10) DEFAULT '',
    OnHand numeric(18,4) DEFAULT 0,
    ManualCount numeric(18,4),
    LastInventoryCount {datetime},
    ExpiryDate {date},
    PriceStatusIn varchar(1),
    PriceStatusOut varchar(1),
    StartDate {date},
    EndDate {date},
    PRIMARY KEY (LocationID, ItemID)
);

-- The key serves look-ups by location, the product master save and the
-- price updates go by item.
CREATE INDEX ix_tbInvent_ItemID ON tbInvent (ItemID);

CREATE TABLE tbInvGroupType (
    GroupCode integer NOT NULL PRIMARY KEY,
    GroupDescription varchar(30),
    Status varchar(1)
);

-- Pending "transfer into code" conversions of received lines.
CREATE TABLE tbinvItemTransfer (
    TransferID {identity},
    RecordNumber integer,
    SourceItem varchar(20),
    ReceivingItem varchar(20),
    LocationID varchar(10),
    QtyPacks numeric(18,4),
    ListCost numeric(30,16),
    UnitCost numeric(30,16),
    UserID varchar(15),
    TransDate {datetime},
    Status varchar(1)
);

CREATE INDEX ix_tbinvItemTransfer_RecordNumber ON tbinvItemTransfer (RecordNumber);

CREATE TABLE tbInvKit (
    KitID varchar(10) NOT NULL PRIMARY KEY,
    Kit varchar(30),
    Active varchar(1)
);

-- A second save of the same report and item replaces its row.
CREATE TABLE tbInvKitConvert (
    KitConvertID {identity},
    RecordNumber integer,
    ItemID varchar(20),
    LocationID varchar(10),
    QtyPacks numeric(18,4),
    ListCost numeric(30,16),
    UserID varchar(15),
    DocumentNo varchar(20),
    Status varchar(1),
    UNIQUE (RecordNumber, ItemID)
);

-- IsWareHouse and isDispensingArea are inverted (0 = yes) and keep Null.
CREATE TABLE tbInvLocation (
    LocationID varchar(10) NOT NULL PRIMARY KEY,
    Location varchar(50),
    Status varchar(1),
    IsWareHouse integer,
    isDispensingArea integer,
    AllowOrder integer NOT NULL DEFAULT 0,
    RRPrefix varchar(5),
    POPrefix varchar(2),
    WDPrefix varchar(10),
    WDCounter integer,
    MarkUp numeric(12,5),
    isXantebPrice integer NOT NULL DEFAULT 0,
    ExcludePriceUpdate integer NOT NULL DEFAULT 0,
    InventoryType varchar(10),
    LocationTypeID varchar(10),
    BusinessTypeID varchar(10),
    DivisionID varchar(10),
    CeilingDays numeric(9,2),
    FloorDays numeric(9,2),
    LTDay numeric(9,2),
    ConsolidatedArea integer NOT NULL DEFAULT 0
);

CREATE TABLE tbInvLocationType (
    LocationTypeID varchar(10) NOT NULL PRIMARY KEY,
    LocationType varchar(30),
    Status varchar(1)
);

-- Product master. barcode and OldItemID are never Null: an empty text means
-- none.
CREATE TABLE tbInvMaster (
    ItemID varchar(20) NOT NULL PRIMARY KEY,
    ItemName varchar(100),
    ItemDesc varchar(50),
    SupplierID varchar(10),
    ManufacturerID varchar(10),
    MarkupIn numeric(12,5),
    MarkupOut numeric(12,5),
    DownTime numeric(9,2),
    ListCost numeric(30,16),
    NetCost numeric(30,16),
    AverageCost numeric(19,4),
    Packing integer,
    ItemClassificationID varchar(10),
    ItemStatus integer,
    UnitOfMeasureID integer,
    GroupCode integer,
    ItemCategory varchar(10),
    SubClass varchar(10),
    AntibioticClassID varchar(10),
    KitID varchar(10),
    PrescriptionID varchar(10),
    GenericID varchar(20),
    barcode varchar(70) NOT NULL DEFAULT '',
    OldItemID varchar(20) NOT NULL DEFAULT '',
    GLCode varchar(20),
    BrandName varchar(50),
    DOHCode varchar(40),
    MedicareType varchar(1),
    NM_Medicaretype varchar(1),
    MedicareCategory varchar(1),
    NM_Medicarecategory varchar(1),
    OralInject varchar(1),
    ItemClass varchar(1),
    IncludeInStatement integer,
    IncludeInMasterRpt integer NOT NULL DEFAULT 0,
    IsSeniorDiscounted integer NOT NULL DEFAULT 0,
    WithLotNumber integer NOT NULL DEFAULT 0,
    WithByProduct integer NOT NULL DEFAULT 0,
    IsTavrosa integer NOT NULL DEFAULT 0,
    IsHMO integer NOT NULL DEFAULT 0,
    WithContract integer NOT NULL DEFAULT 0,
    ContractDate {date},
    FixedPrice numeric(19,4),
    FixedCharge numeric(19,4),
    FixedEmp numeric(19,4),
    MacDiscAmount numeric(19,4),
    MacDiscPercent numeric(12,5),
    ExpiryDate {date},
    MacQuantity numeric(18,4),
    Freight numeric(30,16),
    SalesTax numeric(30,16),
    VAT integer,
    Indication varchar(50),
    Dosage varchar(50),
    SpecPrec varchar(50),
    AdvReac varchar(50),
    Interaction varchar(50),
    Preg varchar(50),
    PrePostAdv varchar(50),
    Reconstitution varchar(50),
    Stability varchar(50),
    Storage varchar(50)
);

-- A bar code belongs to one product, empty bar codes are many.
CREATE UNIQUE INDEX ix_tbInvMaster_barcode ON tbInvMaster (barcode) WHERE barcode <> '';

-- Purchase-order lines. AddDiscount defaults to 0: no save sends it.
CREATE TABLE tbInvPODetails (
    RecordNumber integer NOT NULL,
    SequenceNumber integer NOT NULL,
    PONumber varchar(20),
    ItemID varchar(20),
    OrigItemID varchar(20),
    Quantity numeric(18,4),
    Packing integer,
    DownTime numeric(9,2),
    MinStock numeric(18,4),
    AvgCons numeric(18,4),
    OnHand numeric(18,4),
    StartDate {date},
    EndDate {date},
    ListCost numeric(30,16),
    Amount numeric(19,4),
    Discount numeric(12,5),
    AddDiscount numeric(19,4) DEFAULT 0,
    NetAmount numeric(19,4),
    MinimumOrAverage integer,
    LocationID varchar(10),
    Free numeric(18,4) DEFAULT 0,
    RIVNumber varchar(20),
    RIVRecordNumber integer DEFAULT 0,
    UnitOfMeasureID integer,
    WithVAT varchar(1),
    OrderStatus varchar(1),
    BackOrder numeric(18,4),
    RePONumber integer,
    PRIMARY KEY (RecordNumber, SequenceNumber)
);

-- Open order quantities are summed by item, requisition status is derived
-- from the lines that name the requisition.
CREATE INDEX ix_tbInvPODetails_ItemID ON tbInvPODetails (ItemID);
CREATE INDEX ix_tbInvPODetails_RIVRecordNumber ON tbInvPODetails (RIVRecordNumber);

CREATE TABLE tbInvPOFree (
    FreeID {identity},
    PORecordNumber integer,
    ItemID varchar(20),
    Quantity numeric(18,4),
    PONumber varchar(20),
    TotalCost numeric(19,4)
);

CREATE INDEX ix_tbInvPOFree_PORecordNumber ON tbInvPOFree (PORecordNumber);

-- FixedDiscount defaults to 0: only the edit save sends it.
CREATE TABLE tbInvPOHeader (
    RecordNumber integer NOT NULL PRIMARY KEY,
    PONumber varchar(20),
    SupplierID varchar(10),
    OrderDate {datetime},
    LocationID varchar(10),
    Requisitioner varchar(15),
    RIVNumber varchar(20),
    RIVDate {datetime},
    TotalCost numeric(19,4),
    Remarks varchar(50),
    TermsID integer,
    CancelDate {date},
    Footer varchar(254),
    isVAT integer NOT NULL DEFAULT 0,
    isAccredited integer NOT NULL DEFAULT 0,
    isDelivered integer NOT NULL DEFAULT 0,
    ProcurementID integer,
    CurrencyID integer DEFAULT 0,
    Discount numeric(12,5),
    FixedDiscount numeric(19,4) DEFAULT 0,
    isEP integer NOT NULL DEFAULT 0,
    InvoiceNumber varchar(20),
    EmployeeID varchar(15),
    OrderStatus varchar(1),
    isPrinted integer,
    UNIQUE (PONumber)
);

CREATE TABLE tbInvPostedMasterInventoryList (
    LocationID varchar(10) NOT NULL,
    StartDate {date} NOT NULL,
    EndDate {date} NOT NULL,
    PRIMARY KEY (LocationID, StartDate, EndDate)
);

CREATE TABLE tbInvPrescriptionInMaster (
    PrescriptionID varchar(10) NOT NULL PRIMARY KEY,
    Prescription varchar(30),
    Status varchar(1)
);

CREATE TABLE tbInvProcurement (
    ProcurementID integer NOT NULL PRIMARY KEY,
    Procurement varchar(50)
);

-- Requisition lines.
CREATE TABLE tbInvRIVDetails (
    RecordNumber integer NOT NULL,
    SequenceNumber integer NOT NULL,
    ItemID varchar(20),
    Description varchar(150),
    Generic integer NOT NULL DEFAULT 0,
    Qty numeric(18,4),
    Packing integer,
    UOM integer,
    UnitCost numeric(30,16),
    UnitCost1 numeric(30,16),
    UnitCost2 numeric(30,16),
    UnitCost3 numeric(30,16),
    BOH numeric(18,4),
    AMC numeric(18,4),
    DDate {date},
    DQty numeric(18,4),
    DT numeric(9,2),
    SSL numeric(9,2),
    Remarks varchar(255),
    StockUsed numeric(18,4),
    Interval numeric(18,4),
    Consumption numeric(18,4),
    ReOrder numeric(18,4),
    PRIMARY KEY (RecordNumber, SequenceNumber)
);

CREATE TABLE tbInvRIVHeader (
    RecordNumber integer NOT NULL PRIMARY KEY,
    RIVNumber varchar(20),
    RIVDate {datetime},
    LocationID varchar(10),
    Purpose varchar(255),
    Requisitioner varchar(15),
    UserID varchar(15),
    isEP integer NOT NULL DEFAULT 0,
    Approvedby varchar(20),
    ApprovedDate {datetime},
    UNIQUE (RIVNumber)
);

-- Report work tables: every fill writes and deletes only its own SessionKey,
-- so two workstations can fill the same report at once.
CREATE TABLE tbInvRptFormulary (
    SessionKey varchar(40),
    ItemID varchar(20),
    ItemName varchar(100),
    ItemDesc varchar(50),
    OnHand numeric(19,4),
    AverageCost numeric(19,4),
    GenericName varchar(100),
    ClassificationName varchar(100),
    ListCost numeric(30,16),
    Packing integer
);

CREATE INDEX ix_tbInvRptFormulary_SessionKey ON tbInvRptFormulary (SessionKey);

CREATE TABLE tbInvRptIssuance (
    SessionKey varchar(40),
    LocationID varchar(10),
    ItemID varchar(20),
    AverageCost numeric(30,16),
    Quantity numeric(18,4),
    TransNum varchar(20),
    TransDate {datetime}
);

CREATE INDEX ix_tbInvRptIssuance_SessionKey ON tbInvRptIssuance (SessionKey);

CREATE TABLE tbInvRptMasterInvList (
    SessionKey varchar(40),
    LocationID varchar(10),
    ItemID varchar(20),
    QuantityOut numeric(18,4),
    OnHand numeric(18,4)
);

CREATE INDEX ix_tbInvRptMasterInvList_SessionKey ON tbInvRptMasterInvList (SessionKey);

CREATE TABLE tbInvRptPriceList (
    SessionKey varchar(40),
    ItemID varchar(20),
    ItemName varchar(100),
    ItemDesc varchar(50),
    OnHand numeric(18,4),
    PriceOut numeric(19,4),
    PriceIn numeric(19,4),
    ItemClassification varchar(50),
    ListCost numeric(30,16),
    MarkupIn numeric(12,5),
    MarkupOut numeric(12,5),
    Packing integer
);

CREATE INDEX ix_tbInvRptPriceList_SessionKey ON tbInvRptPriceList (SessionKey);

-- Receiving and return lines. One report may hold an item on several lines
-- (lots), so the key is a surrogate that also keeps the grid order.
CREATE TABLE tbInvRRDetails (
    LineNumber {identity},
    RecordNumber integer,
    ItemID varchar(20),
    Quantity numeric(18,4),
    ListCost numeric(30,16),
    Packing integer,
    LotNumber varchar(30),
    ExpirationDate {date},
    Discount numeric(12,5),
    Deal1 numeric(18,4),
    Deal2 numeric(18,4),
    NetCost numeric(30,16),
    TotalNetCost numeric(30,16),
    QtyOrdered numeric(18,4),
    BackOrder numeric(18,4),
    VAT numeric(12,5),
    VatInclusive varchar(1),
    FreeGoods integer NOT NULL DEFAULT 0,
    Donation integer NOT NULL DEFAULT 0,
    Regular integer NOT NULL DEFAULT 0,
    PORecordNumber integer DEFAULT 0,
    POSequenceNumber integer,
    PONumber varchar(20),
    AddDiscount numeric(19,4),
    AverageCost numeric(30,16),
    isADS integer NOT NULL DEFAULT 0,
    isTrans integer NOT NULL DEFAULT 0,
    isConvertKit integer NOT NULL DEFAULT 0
);

-- Lines are read by document, earlier costs and deliveries by item.
CREATE INDEX ix_tbInvRRDetails_RecordNumber ON tbInvRRDetails (RecordNumber);
CREATE INDEX ix_tbInvRRDetails_ItemID ON tbInvRRDetails (ItemID);

-- Receiving reports ("PU") and returns ("RS") share one record number.
CREATE TABLE tbInvRRHeader (
    RecordNumber integer NOT NULL PRIMARY KEY,
    SummaryCode varchar(2),
    RRNumber varchar(20),
    LocationID varchar(10),
    SupplierID varchar(10),
    TransDate {datetime},
    TransNum varchar(20),
    PONumber varchar(20),
    DocNum varchar(20),
    InvoiceDate {datetime},
    PODate {datetime},
    RIVDate {datetime},
    RIVNumber varchar(20),
    RequisitionerUserID varchar(15),
    Purchaser varchar(15),
    Remarks varchar(255),
    EmergencyPurchase integer NOT NULL DEFAULT 0,
    CorrectionEntry integer NOT NULL DEFAULT 0,
    OldRecordNumber integer DEFAULT 0,
    PORecordNumber integer,
    MultiPORecNum varchar(100) DEFAULT '',
    PU_ID integer,
    DeliveryNum varchar(20),
    DeliveryDate {date},
    TermsID integer DEFAULT 0,
    Status varchar(1),
    DeliveryStatus varchar(10),
    Approvedby varchar(15),
    ApprovedDate {datetime}
);

CREATE INDEX ix_tbInvRRHeader_LocationDate ON tbInvRRHeader (LocationID, TransDate);
CREATE INDEX ix_tbInvRRHeader_PORecordNumber ON tbInvRRHeader (PORecordNumber);

-- One line per movement, StockCardID breaks ties of equal TransDate.
CREATE TABLE tbInvStockCard (
    StockCardID {identity},
    LocationID varchar(10),
    ItemID varchar(20),
    TransDate {datetime},
    Quantity numeric(18,4),
    RefNum varchar(20),
    ItemType varchar(1),
    SummaryCode varchar(2),
    NetCost numeric(30,16),
    Consumption_Date {date},
    UserID varchar(15),
    TargetLocationID varchar(10),
    Balance numeric(18,4),
    RRecordNumber integer,
    Amount numeric(30,16),
    LotNumber varchar(30),
    Packing integer,
    AccountNo varchar(20),
    EmpNo varchar(15),
    PatientID varchar(20),
    PatientName varchar(100)
);

CREATE INDEX ix_tbInvStockCard_LocItemDate ON tbInvStockCard (LocationID, ItemID, TransDate);

CREATE TABLE tbInvSubClass (
    SubClassID varchar(10) NOT NULL PRIMARY KEY,
    SubClassDesc varchar(30),
    Status varchar(1)
);

-- FreeGoods and isVAT stay NOT NULL: the supplier record fails on a Null.
CREATE TABLE tbInvSupplier (
    SupplierID varchar(10) NOT NULL PRIMARY KEY,
    SupplierName varchar(100),
    Status varchar(1),
    SupplierType varchar(1),
    Address1 varchar(50),
    Address2 varchar(50),
    Address3 varchar(50),
    TermsID integer,
    TelNum varchar(50),
    FreeGoods integer NOT NULL DEFAULT 0,
    isVAT integer NOT NULL DEFAULT 0,
    ContactPerson varchar(100),
    SSL numeric(9,2),
    POMonthsToDeliver numeric(9,2),
    DOHSupplierCode varchar(50),
    DTDay numeric(9,2)
);

CREATE TABLE tbInvTerms (
    TermsID integer NOT NULL PRIMARY KEY,
    Terms varchar(50),
    NoDays integer,
    Status varchar(1)
);

CREATE TABLE tbInvUnitOfMeasure (
    UnitOfMeasureID integer NOT NULL PRIMARY KEY,
    UnitOfMeasure varchar(30),
    Status varchar(1)
);

-- Price-update work rows, per user so that batches do not clear each other.
CREATE TABLE tbInvUpdatePrice (
    UserID varchar(15) NOT NULL,
    LocationID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    UpdateType varchar(1),
    PRIMARY KEY (UserID, LocationID, ItemID)
);

-- Transfer lines to convert into their transfer-code item at posting.
CREATE TABLE tbinvWDItemTransfer (
    TransferID {identity},
    RecordNumber integer,
    SourceItem varchar(20),
    ReceivingItem varchar(20),
    LocationID varchar(10),
    TargetLocationID varchar(10),
    Quantity numeric(18,4),
    UserID varchar(15),
    TransDate {datetime},
    Status varchar(1)
);

CREATE INDEX ix_tbinvWDItemTransfer_RecordNumber ON tbinvWDItemTransfer (RecordNumber);

CREATE TABLE tbInvWithdrawDetails (
    LineNumber {identity},
    RecordNumber integer,
    ItemID varchar(20),
    Quantity numeric(18,4),
    UnitCost numeric(30,16),
    ForRetail varchar(1),
    isADS integer NOT NULL DEFAULT 0,
    ExpiryDate {date},
    isTrans integer NOT NULL DEFAULT 0
);

CREATE INDEX ix_tbInvWithdrawDetails_RecordNumber ON tbInvWithdrawDetails (RecordNumber);

CREATE TABLE tbInvWithdrawHeader (
    RecordNumber integer NOT NULL PRIMARY KEY,
    LocationID varchar(10),
    TargetLocationID varchar(10),
    TransDate {datetime},
    TransNum varchar(20),
    CorrectionEntry integer NOT NULL DEFAULT 0,
    Status varchar(1),
    Approvedby varchar(15),
    ApprovedDate {datetime}
);

-- Withdrawal requests of departments (rows come from outside).
CREATE TABLE tbInvWithDrawRequest (
    DocumentNumber varchar(20) NOT NULL PRIMARY KEY,
    RequestDate {datetime},
    LocationID varchar(10),
    TargetLocationID varchar(10),
    RequestedBy varchar(15),
    Remarks varchar(255),
    Status varchar(1),
    ProcessDate {datetime},
    ProcessBy varchar(15)
);

CREATE TABLE tbPharmaCardType (
    CardTypeID integer NOT NULL PRIMARY KEY,
    CardTypeName varchar(30),
    Status varchar(1)
);

CREATE TABLE tbInvCardDiscountedItem (
    CardTypeID integer NOT NULL,
    ItemID varchar(20) NOT NULL,
    TimePeriod integer,
    FDiscount numeric(12,5),
    SDiscount numeric(12,5),
    Quantity numeric(18,4),
    ItemStatus integer,
    PRIMARY KEY (CardTypeID, ItemID)
);

-- Log of selling-price and mark-up changes, read by the proof lists by
-- location and date.
CREATE TABLE tbInvChangePrice (
    ChangeID {identity},
    ChangeDate {datetime},
    UserID varchar(15),
    Source varchar(1),
    PriceKind varchar(1),
    LocationID varchar(10),
    ItemID varchar(20),
    ListCost numeric(30,16),
    Packing integer,
    AverageCost numeric(19,4),
    MarkupIn numeric(12,5),
    MarkupOut numeric(12,5),
    OldPriceIn numeric(19,4),
    NewPriceIn numeric(19,4),
    OldPriceOut numeric(19,4),
    NewPriceOut numeric(19,4)
);

CREATE INDEX ix_tbInvChangePrice_LocationDate ON tbInvChangePrice (LocationID, ChangeDate);

-- Last document number given. LocationID is '' and DocYear 0 for counters
-- that are hospital-wide or never reset.
CREATE TABLE tbInvDocCounter (
    DocKind varchar(5) NOT NULL,
    LocationID varchar(10) NOT NULL,
    DocYear integer NOT NULL,
    LastNumber integer NOT NULL DEFAULT 0,
    PRIMARY KEY (DocKind, LocationID, DocYear)
);

CREATE TABLE tbInvKitItem (
    KitID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    Quantity numeric(18,4),
    ListCost numeric(30,16),
    ItemStatus integer,
    PRIMARY KEY (KitID, ItemID)
);

CREATE TABLE tbInvPriceProposal (
    LocationID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    PriceKind varchar(1) NOT NULL,
    OldPrice numeric(19,4),
    NewPrice numeric(19,4),
    Markup numeric(12,5),
    ComputedAt {datetime},
    PRIMARY KEY (LocationID, ItemID, PriceKind)
);

CREATE TABLE tbInvPurchaseType (
    PU_ID integer NOT NULL PRIMARY KEY,
    PU_Name varchar(50),
    NeedsPO integer NOT NULL DEFAULT 0,
    isEP integer NOT NULL DEFAULT 0,
    isTransaction integer NOT NULL DEFAULT 0
);

CREATE TABLE tbInvWithDrawRequestDetails (
    DocumentNumber varchar(20) NOT NULL,
    LineNumber integer NOT NULL,
    ItemID varchar(20),
    Quantity numeric(18,4),
    UnitCost numeric(30,16),
    ForRetail varchar(1),
    PRIMARY KEY (DocumentNumber, LineNumber)
);
